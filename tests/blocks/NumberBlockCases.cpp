// Rows of the block case table for the number blocks.
#include "tests/blocks/BlockCases.h"

namespace blocktest {
namespace {

NYX_BLOCK_CASES(Numbers, {
    {"FloatAddOfIntAndText", "nyxCirqKit.A_plus_B_nyxBlock", {{"a", int32_t{2}}, {"b", "3.5"}}, BlockReturn::OK, 5.5f},
    {"FloatAddOfLetters", "nyxCirqKit.A_plus_B_nyxBlock", {{"a", int32_t{2}}, {"b", "abc"}}, BlockReturn::Error, {},
     Logged::Error("Could not process the values.")},
    {"FloatAddUnset", "nyxCirqKit.A_plus_B_nyxBlock", {{"a", int32_t{2}}}, BlockReturn::Error, {},
     Logged::Error("All fields should be set.")},
    {"IntDivTruncates", "nyxCirqKit.Int_A_div_B_nyxBlock", {{"a", int32_t{-7}}, {"b", int32_t{2}}}, BlockReturn::OK,
     int32_t{-3}},
});

}  // namespace
}  // namespace blocktest
