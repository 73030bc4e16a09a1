/*
 * Keeps a program's local variables as one encoded text under a key built from the object's key
 * and the program's number. Saving, loading and deleting build that key through the same function,
 * so they meet at the same entry.
 */
#include "services/LocalVariableKeys.h"

#include "cirq/nyxCirq.h"
#include "platform/core/NumberText.h"
#include "services/GameGlobal.h"
#include "services/KeyFamily.h"

namespace nyxGame {

namespace {

constexpr FamilyKey kProgram{".b"};
constexpr FamilyKey kVariables{".lvar"};

}  // namespace

std::string LocalVariablesKey(std::string_view objectKey, const nyxCirqKit::nyxCirq& program) {
    // Object key "door" and program number 3 give "door.b3.lvar", so two programs on one object
    // stay apart by their numbers.
    return FamilyKeyOf(FamilyKeyOf(objectKey, kProgram) + platform::FormatInt(program.uniqueIdOnObject), kVariables);
}

void SaveLocalVariables(std::string_view objectKey, nyxCirqKit::nyxCirq* program) {
    if (!program) return;
    const std::string text = program->EncodeLocalVariables(false);
    if (text.empty()) GameGlobal::DeleteKey(LocalVariablesKey(objectKey, *program));
    else GameGlobal::SetStringKey(LocalVariablesKey(objectKey, *program), text);
}

void LoadLocalVariables(std::string_view objectKey, nyxCirqKit::nyxCirq* program) {
    if (!program) return;
    const std::string text = GameGlobal::GetStringKey(LocalVariablesKey(objectKey, *program), "");
    // Without saved text the program keeps the variables it has.
    if (!text.empty()) program->DecodeLocalVariables(text);
}

void DeleteLocalVariables(std::string_view objectKey, nyxCirqKit::nyxCirq* program) {
    if (!program) return;
    GameGlobal::DeleteKey(LocalVariablesKey(objectKey, *program));
}

}  // namespace nyxGame
