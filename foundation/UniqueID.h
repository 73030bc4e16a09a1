#pragma once
// The persistent identity of definitions and saved objects. Assets store the
// text; at run time it is compared as a 128-bit GUID parsed on first use.
// Held as std::shared_ptr<UniqueID>: holders share one identifier unless
// they take a Copy.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Variant.h"

namespace nyxCommon {

class UniqueID : public platform::Reflected {
    NYX_CLASS(UniqueID, platform::Reflected)
public:
    // The sixteen bytes in the order of the text form's digits; all zero
    // means no identifier.
    struct Guid {
        std::array<uint8_t, 16> bytes{};
        bool IsZero() const;
        friend bool operator==(const Guid&, const Guid&) = default;
    };

    // Empty, with the empty text.
    UniqueID() = default;
    // The empty text gives the zero GUID with the text of 32 zeros; any other
    // text is parsed now, and one that does not parse leaves the identifier
    // empty with the empty text. Never reports an error.
    explicit UniqueID(std::string_view text);

    // The stored text. Normalised to 32 lower-case digits by the first parse.
    mutable std::string savedIdent;

    Guid Value() const;
    void SetValue(const Guid& value);
    bool IsEmpty() const;

    // A new empty identifier on every call.
    static std::shared_ptr<UniqueID> Empty();
    // A fresh random identifier (version 4, standard variant).
    static std::shared_ptr<UniqueID> Create();
    // Fills in a missing identifier: none gives a fresh one, an empty one is
    // given a fresh GUID in place and returned, any other is returned as is.
    static std::shared_ptr<UniqueID> Create(const std::shared_ptr<UniqueID>& id);
    std::shared_ptr<UniqueID> Copy() const;

    // False for none or anything that is not an identifier, else GUID equality.
    bool Equals(const platform::Variant& obj) const;
    bool Equals(const Reflected& other) const override;
    bool Equals(const std::shared_ptr<UniqueID>& other) const;
    // The GUID's first 32-bit group.
    int32_t GetHashCode() const;
    // savedIdent as it stands: no parse, no normalisation.
    std::string ToString() const override;

    // The text save keys are built from: always the 32-digit lower-case form,
    // so two spellings of one identifier share one key family. An identifier
    // whose text does not parse is logged and gives the empty text.
    std::string KeyText() const;
    // The same text appended to `out`, with nothing made on the way; false
    // (logged, nothing appended) for an identifier that does not parse.
    bool AppendKeyText(std::string& out) const;

    static bool ListContains(const std::vector<std::shared_ptr<UniqueID>>& list, const std::shared_ptr<UniqueID>& id);

private:
    void Parse() const;

    mutable Guid _ident;
    // The last parse failed and nothing valid has been assigned since.
    mutable bool unparsable_ = false;
    mutable std::string rejectedText_;  // for the log line of KeyText
};

using UniqueIDPtr = std::shared_ptr<UniqueID>;

// Identifier equality: the same object (two nones included) is equal, one
// none is unequal, otherwise the GUIDs decide. Found by argument lookup, so
// `a == b` on two held identifiers compares them as identifiers; comparing
// with nullptr still tests for none.
bool operator==(const std::shared_ptr<UniqueID>& a, const std::shared_ptr<UniqueID>& b);

}  // namespace nyxCommon
