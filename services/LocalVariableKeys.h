#pragma once
// The saved local variables of a program (a scripted component), kept
// through the key store under the key of the object it runs on: the key,
// ".b", the program's number on its object, ".lvar". The persistable object
// and the actor class keep their programs' variables through here.

#include <string>
#include <string_view>

namespace nyxCirqKit {
class nyxCirq;
}

namespace nyxGame {

std::string LocalVariablesKey(std::string_view objectKey, const nyxCirqKit::nyxCirq& program);

// Each does nothing without a program. Saving a program without variables
// deletes its key, so nothing is kept for it.
void SaveLocalVariables(std::string_view objectKey, nyxCirqKit::nyxCirq* program);
// A malformed record is logged by the decoder and skipped; the rest applies.
void LoadLocalVariables(std::string_view objectKey, nyxCirqKit::nyxCirq* program);
void DeleteLocalVariables(std::string_view objectKey, nyxCirqKit::nyxCirq* program);

}  // namespace nyxGame
