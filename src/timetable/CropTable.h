#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/TimeValue.h"

namespace heronfarm {

// The game's 28 crops as parallel arrays indexed by position p; the crop's Id is p + 1.
inline constexpr int kCropCount = 28;
inline constexpr int kStageCount = 5;

inline constexpr std::array<std::string_view, kCropCount> CropNames = {
    "白萝卜", "胡萝卜", "玉米", "土豆", "茄子", "番茄", "豌豆", "辣椒",   "南瓜", "苹果",
    "草莓",   "西瓜",   "香蕉", "桃子", "橙子", "葡萄", "石榴", "柚子",   "菠萝", "椰子",
    "葫芦",   "火龙果", "樱桃", "荔枝", "牧草", "木瓜", "杨桃", "红玫瑰",
};

// Seconds from sowing to the first ripeness.
inline constexpr std::array<std::uint32_t, kCropCount> CropMatureSecs = {
    36000,  46800,  50400,  54000,  57600,  61200,  64800,  72000,  79200,  75600,
    86400,  100800, 111600, 151200, 133200, 165600, 187200, 219600, 230400, 198000,
    219600, 252000, 259200, 277200, 28800,  165600, 165600, 64800,
};

// Seconds from one ripeness to the next; 0 for a crop of one season.
inline constexpr std::array<std::uint32_t, kCropCount> CropRematureSecs = {
    0,     0,      0,      0,      0,     0,     0,     0,     0,     32400,
    39600, 46800,  50400,  64800,  57600, 72000, 79200, 93600, 93600, 82800,
    93600, 104400, 108000, 111600, 0,     72000, 72000, 0,
};

// How many times the crop ripens.
inline constexpr std::array<std::uint32_t, kCropCount> CropSeasons = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 1, 5, 5, 1,
};

// CropStageHours[k][p]: hours crop p spends reaching stage k from the stage before.
inline constexpr std::array<std::array<std::uint32_t, kCropCount>, kStageCount> CropStageHours = {{
    {2, 2, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 8, 7, 8, 10, 11, 12, 10, 11, 13, 14, 15, 2, 8, 8, 3},
    {2, 3, 2, 2, 3, 3, 3, 4, 4, 4, 4, 5, 6, 8, 7, 9, 10, 12, 13, 11, 12, 14, 14, 15, 2, 9, 9, 3},
    {3, 4, 3, 3, 3, 4, 3, 4, 5, 4, 5, 6, 6, 8, 7, 9, 10, 12, 13, 11, 12, 14, 14, 16, 2, 9, 9, 3},
    {0, 0, 3, 4, 4, 4, 4, 4, 5, 4, 5, 6, 7, 9, 8, 10, 11, 13, 13, 11, 13, 14, 15, 15, 2, 10, 10, 4},
    {3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 6, 7, 7, 9, 8, 10, 11, 13, 13, 12, 13, 15, 15, 16, 0, 10, 10, 5},
}};

// Growth stages by code 0..4; stages 0 to 2 occur only in the first season.
inline constexpr std::array<std::string_view, kStageCount> StageNames = {
    "发芽", "小叶子", "大叶子", "开花/花蕾", "成熟/盛开",
};

// Seconds from sowing until crop p reaches stage k in season q + 1 (q is used for stages 3 and 4).
std::uint32_t StageReachedSecs(int p, int k, int q);

// The time of day `seconds` after that of t, milliseconds of t dropped. The whole part counts the
// midnights passed, so results can be chained.
TimeValue TimeAfterSecs(std::uint32_t seconds, TimeValue t);

// A positive time value whose time of day lies `seconds` (not negative) before that of t,
// milliseconds of t dropped, wrapped back across as many midnights as needed.
TimeValue TimeBeforeSecs(std::int32_t seconds, TimeValue t);

}  // namespace heronfarm
