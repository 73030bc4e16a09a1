#pragma once
// The framing that the stored-record fuzz targets share: names mostly from a
// table of real ones (so the fuzzer reaches the field readers), sometimes raw
// text; indexes mostly near the lists' lengths, sometimes any number.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/nyxConversionUtil.h"

namespace fuzzrecords {

template <std::size_t N> std::string Pick(FuzzedDataProvider& in, const char* const (&table)[N]) {
    const uint8_t b = in.ConsumeIntegral<uint8_t>();
    if (b < 224) return table[b % N];
    return in.ConsumeBytesAsString(b - 224);
}

inline int32_t Index(FuzzedDataProvider& in) {
    if (in.ConsumeIntegralInRange<uint8_t>(0, 15) == 0) return in.ConsumeIntegral<int32_t>();
    return in.ConsumeIntegralInRange<int32_t>(-2, 12);
}

inline std::size_t Count(FuzzedDataProvider& in) { return in.ConsumeIntegralInRange<std::size_t>(0, 10); }

// A field record of a stored kind from 0 to `lastKind`, holding an index or raw bytes.
template <class Field, std::size_t N>
Field FieldRecord(FuzzedDataProvider& in, int32_t lastKind, const char* const (&names)[N]) {
    Field f;
    f.type = static_cast<decltype(f.type)>(in.ConsumeIntegralInRange<int32_t>(0, lastKind));
    f.name = Pick(in, names);
    if (in.ConsumeBool()) {
        f.data = nyxCommon::nyxConversionUtil::GetBytes(Index(in));
    } else {
        f.data = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<std::size_t>(0, 20));
    }
    return f;
}

// Two object tables hold the same objects in the same order.
template <class Table> bool SameTable(const Table& x, const Table& y) {
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i].Get() != y[i].Get()) return false;
    }
    return true;
}

}  // namespace fuzzrecords
