#pragma once
// The component pickers of block fields: which axis of a vector, channel of
// a colour or side of a rectangle a block reads or writes. Stored as integers.

#include <cstdint>

namespace nyxCirqKit {

enum class nyxAxisV2 : int32_t { X = 0, Y = 1 };
enum class nyxAxisV3 : int32_t { X = 0, Y = 1, Z = 2 };
enum class nyxColorValues : int32_t { Red = 0, Green = 1, Blue = 2, Alpha = 3 };
enum class nyxRectValues : int32_t { X = 0, Y = 1, Width = 2, Height = 3 };

}  // namespace nyxCirqKit
