/*
 * Declares the text blocks on top of a few shared templates. A block holds pointers to its input
 * fields; Describe ties them to labels and a menu entry, Created demands the required ones, and
 * Run computes into the value inherited from the holder. Tests and case changes get their whole
 * Run from a template that takes a plain function, while the other blocks declare their own.
 * Optional inputs are left out of the demand in Created and are checked for null in Run instead.
 */
#pragma once
// Blocks that join, format, search, cut and change texts. Positions and
// lengths count UTF-16 units from 0; searches and case changes are ordinal
// and invariant, so a program gives the same answer on every machine.

#include <exception>
#include <string>

#include "cirq/BlockDefinition.h"
#include "cirq/BlockShapes.h"
#include "cirq/ValueHolders.h"
#include "foundation/Modules.h"

namespace nyxCirqKit {

NYX_BLOCK_FAMILY(TextFamily, "nyxCirqKit", nyxCommon::kCirqModule)

namespace text {

// Puts the text blocks under one menu path with the same order number, 0, so an entry differs only
// in its name, type and help.
inline nyxBlockAttribute Menu(const char* name, BlockType type, const char* help) {
    return BlockMenu("Common", "String", name, type, 0, help);
}

// A failure inside a text block's run: its message is logged, the block is
// invalid from then on, and the holder keeps the family's failure value.
template <class Holder> BlockReturn Fail(Holder& self, const std::exception& e, decltype(Holder::value) failure) {
    // The value is replaced before the error is logged, so a result of an earlier run can't be
    // taken for the answer of the failed one.
    self.value = std::move(failure);
    return self.LogCaught(e);
}

// A text operation of typed text fields; `Run` reads them in the order the
// block's Apply gives and guards the whole of it.
template <class Holder> class TextOperation : public Holder {
public:
    using Super = Holder;

protected:
    // The body returns the result instead of writing it, so value changes only once the whole body
    // has finished. If it throws, value becomes failure and the result of the logging call is
    // returned: a start of 9 in "abc" makes Index Of leave -1. Only exceptions derived from
    // std::exception are caught; others pass on to the caller.
    template <class F> BlockReturn Guarded(decltype(Holder::value) failure, F body) {
        try {
            this->value = body();
            return BlockReturn::OK;
        } catch (const std::exception& e) {
            return Fail(*this, e, std::move(failure));
        }
    }
};

// A test of text `a` against text `b`.
template <bool (*Test)(const std::string&, const std::string&)> class TextTest : public TextOperation<Bool_Value> {
public:
    using Super = TextOperation<Bool_Value>;
    // Blocks made from this template describe these two inherited fields under their own labels,
    // so renaming one here means changing each Describe that names it.
    String_Value* a = nullptr;
    String_Value* b = nullptr;
    // Run follows both pointers without a null check, so both must be set before it is called.
    void Created() override { RequireFields(*this, a && b, kAllFieldsSet); }
    BlockReturn Run(BlockReturn) override {
        return Guarded(false, [this] {
            // The text of a is copied because running b comes next and could run the block behind
            // a again, which would change a text held only by reference. The text of b is used at
            // once, so a reference is enough.
            const std::string x = a->RunAndGetString();
            return Test(x, b->RunAndReadString());
        });
    }
};

// A change of one text field `target`.
template <std::string (*Change)(const std::string&)> class TextChange : public TextOperation<String_Value> {
public:
    using Super = TextOperation<String_Value>;
    // The derived case blocks describe this inherited field with their own label.
    String_Value* target = nullptr;
    void Created() override { RequireFields(*this, target != nullptr, kAllFieldsSet); }
    BlockReturn Run(BlockReturn) override {
        // Change receives a reference to the text in target's holder and returns a new text, so
        // the input stays as it was.
        return Guarded(std::string(), [this] { return Change(target->RunAndReadString()); });
    }
};

bool Contains(const std::string& a, const std::string& b);
bool StartsWith(const std::string& a, const std::string& b);
bool EndsWith(const std::string& a, const std::string& b);
std::string Lower(const std::string& t);
std::string Upper(const std::string& t);

}  // namespace text

NYX_BLOCK(TextFamily, StringConcat_nyxBlock, text::TextOperation<String_Value>) {
public:
    // Both inputs take any value type; Run turns them into text itself, so a number and a text can
    // be joined.
    nyxValue_Block* a = nullptr;
    nyxValue_Block* b = nullptr;
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(text::Menu("String: A + B", BlockType::Variable, "Joins the text of A and the text of B."))
            .Field("a", &Self::a, FieldLabel("String", "Value A - Any Type"))
            .Field("b", &Self::b, FieldLabel("+", "Value B - Any Type"));
    }
    // Neither side has a default: to join with nothing, a field must still be filled with an empty
    // text.
    void Created() override { RequireFields(*this, a && b, kAllFieldsSet); }
    BlockReturn Run(BlockReturn) override;
};

NYX_BLOCK(TextFamily, StringFormat_nyxBlock, text::TextOperation<String_Value>) {
public:
    // The rule is a text field, so a program can compute it while running; a wrong rule is
    // therefore found only in Run.
    String_Value* a = nullptr;
    nyxValue_Block* b = nullptr;
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(text::Menu("Format", BlockType::Variable,
                          "Formats the value by a number format rule, such as F1 for one decimal, D3 for three "
                          "digits or N2 for groups of thousands with two decimals."))
            .Field("a", &Self::a, FieldLabel("Create String", "Format - String"))
            .Field("b", &Self::b, FieldLabel("using ", "Value - Any Type"));
    }
    void Created() override { RequireFields(*this, a && b, kAllFieldsSet); }
    BlockReturn Run(BlockReturn) override;
};

// Adds only the menu entry and labels: the fields, the check in Created and Run come from
// TextTest, with the function fixed at compile time. The comparison is case-sensitive, so "Text"
// doesn't contain "text".
NYX_BLOCK(TextFamily, StringContain_nyxBlock, text::TextTest<&text::Contains>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(text::Menu("Contains", BlockType::Condition, "True when String contains the second text."))
            .Field("a", &Self::a, FieldLabel("String", "String"))
            .Field("b", &Self::b, FieldLabel("contains", "String"));
    }
};

// The class names keep their capital I and the second label its words, as
// stored programs and the editor know them.
NYX_BLOCK(TextFamily, StringStartWIth_nyxBlock, text::TextTest<&text::StartsWith>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(text::Menu("Starts With", BlockType::Condition, "True when String starts with the second text."))
            .Field("a", &Self::a, FieldLabel("String", "String"))
            .Field("b", &Self::b, FieldLabel("end with", "String"));
    }
};

// A second text longer than the first can't be its end, so the result is then false and not an
// error.
NYX_BLOCK(TextFamily, StringEndWIth_nyxBlock, text::TextTest<&text::EndsWith>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(text::Menu("Ends With", BlockType::Condition, "True when String ends with the second text."))
            .Field("a", &Self::a, FieldLabel("String", "String"))
            .Field("b", &Self::b, FieldLabel("end with", "String"));
    }
};

// Text not found gives -1 with OK, while a start outside the text gives -1 with a logged error;
// only the returned BlockReturn tells the two apart.
NYX_BLOCK(TextFamily, StringIndex_nyxBlock, text::TextOperation<Int_Value>) {
public:
    String_Value* val = nullptr;
    String_Value* target = nullptr;
    // Optional: Run uses 0 when it is unset, which agrees with the "0" in its label. Change both
    // together.
    Int_Value* pos = nullptr;
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(text::Menu("Index Of", BlockType::Variable,
                          "The first position of the text in the target at or after the start; positions start at "
                          "0 and -1 means not found."))
            .Field("val", &Self::val, FieldLabel("Index of", "String"))
            .Field("target", &Self::target, FieldLabel("in", "String"))
            .Field("pos", &Self::pos, FieldLabel("starting at", "Position - Integer", "", "0"));
    }
    // pos is left out on purpose, as requiring it would take away its default.
    void Created() override { RequireFields(*this, val && target, kAllFieldsSet); }
    BlockReturn Run(BlockReturn) override;
};

// Takes no start field; the search covers the whole target from its end.
NYX_BLOCK(TextFamily, StringLastIndex_nyxBlock, text::TextOperation<Int_Value>) {
public:
    String_Value* val = nullptr;
    String_Value* target = nullptr;
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(text::Menu("Last Index Of", BlockType::Variable,
                          "The last position of the text in the target; positions start at 0 and -1 means not "
                          "found."))
            .Field("val", &Self::val, FieldLabel("Last Index of", "String"))
            .Field("target", &Self::target, FieldLabel("in", "String"));
    }
    void Created() override { RequireFields(*this, val && target, kAllFieldsSet); }
    BlockReturn Run(BlockReturn) override;
};

// val is the text to find and val2 the text to put in its place. An empty val2 deletes each match,
// but an empty val is an error.
NYX_BLOCK(TextFamily, StringReplace_nyxBlock, text::TextOperation<String_Value>) {
public:
    String_Value* val = nullptr;
    String_Value* val2 = nullptr;
    String_Value* target = nullptr;
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(text::Menu("Replace", BlockType::Variable, "The target with every occurrence of the text replaced."))
            .Field("val", &Self::val, FieldLabel("Replace", "String"))
            .Field("val2", &Self::val2, FieldLabel("with", "String"))
            .Field("target", &Self::target, FieldLabel("in", "String"));
    }
    // Being set is all that is asked here; whether val is empty is known only after it has run, so
    // Run checks that.
    void Created() override { RequireFields(*this, val && val2 && target, kAllFieldsSet); }
    BlockReturn Run(BlockReturn) override;
};

// Takes a start and a length, not a start and an end: start 1 with length 3 copies "bcd" from
// "abcde".
NYX_BLOCK(TextFamily, StringSub_nyxBlock, text::TextOperation<String_Value>) {
public:
    Int_Value* start = nullptr;
    Int_Value* len = nullptr;
    String_Value* target = nullptr;
    static void Describe(BlockDescription<Self>& d) {
        // Kept in a variable because the shown name is changed before the entry is handed over.
        nyxBlockAttribute menu = text::Menu("SubString", BlockType::Variable,
                                            "Part of the target from the start position; leave the length empty to "
                                            "copy up to the end.");
        menu.ShowName = "Get String";
        d.Menu(std::move(menu))
            .Field("start", &Self::start, FieldLabel("start at", "Position - Integer", "", "0"))
            .Field("len", &Self::len, FieldLabel("with length", "Length - Integer", "", "-up-to-end-"))
            .Field("target", &Self::target, FieldLabel("from", "String"));
    }
    // start and len may stay unset: Run then begins at 0 and copies up to the end, as the default
    // texts in their labels say.
    void Created() override { RequireFields(*this, target != nullptr, kAllFieldsSet); }
    BlockReturn Run(BlockReturn) override;
};

// Only the Change function differs from To Upper; an error leaves an empty text, as set by
// TextChange.
NYX_BLOCK(TextFamily, StringLower_nyxBlock, text::TextChange<&text::Lower>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(text::Menu("To Lower", BlockType::Variable, "The target in lower case."))
            .Field("target", &Self::target, FieldLabel("Lowercase of", "String"));
    }
};

NYX_BLOCK(TextFamily, StringUpper_nyxBlock, text::TextChange<&text::Upper>) {
public:
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(text::Menu("To Upper", BlockType::Variable, "The target in upper case."))
            .Field("target", &Self::target, FieldLabel("Uppercase of", "String"));
    }
};

// Only the ends are cut; white space between other characters stays.
NYX_BLOCK(TextFamily, StringTrim_nyxBlock, text::TextOperation<String_Value>) {
public:
    String_Value* target = nullptr;
    // Plain options, not input blocks, so they are read directly and can't fail. Both are on by
    // default; with both off, nothing is cut.
    bool st = true;
    bool en = true;
    static void Describe(BlockDescription<Self>& d) {
        d.Menu(text::Menu("Trim", BlockType::Variable,
                          "The target without white space at its start, its end or both: the two options choose "
                          "which ends are trimmed."))
            .Field("target", &Self::target, FieldLabel("Trim", "String"))
            .Field("st", &Self::st, FieldLabel("Trim Start"))
            .Field("en", &Self::en, FieldLabel("Trim End"));
    }
    // The two options always have a value, so target alone needs the check.
    void Created() override { RequireFields(*this, target != nullptr, kAllFieldsSet); }
    BlockReturn Run(BlockReturn) override;
};

// Takes the registry by reference and adds the blocks of TextFamily to it.
void registerTextBlocks(platform::Registry& registry);

}  // namespace nyxCirqKit
