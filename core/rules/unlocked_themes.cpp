/*
 * Looks up what a stage's clear unlocks in a fixed table, by exact stage index.
 */
#include "core/rules/unlocked_themes.h"

namespace qv::rules {
namespace {

struct StageTheme {
    int stage;
    UnlockedTheme theme;
};

using enum ThemeKind;
// After 3 and 7 the stages run from 19 to 719 in steps of 20, and from 539 on they give only
// profile pictures. The Profile entries pair the same stages and images as kProfileCovers, so a
// change to one must be matched in the other.
constexpr StageTheme kUnlockedThemes[] = {
    {3, {Profile, 1}},    {7, {Tile, 1}},       {19, {Wall, 1}},      {39, {Pattern, 1}},
    {59, {Profile, 2}},   {79, {Tile, 2}},      {99, {Wall, 3}},      {119, {Pattern, 2}},
    {139, {Profile, 3}},  {159, {Tile, 4}},     {179, {Wall, 4}},     {199, {Pattern, 3}},
    {219, {Profile, 4}},  {239, {Wall, 5}},     {259, {Pattern, 4}},  {279, {Profile, 5}},
    {299, {Wall, 6}},     {319, {Pattern, 5}},  {339, {Profile, 6}},  {359, {Wall, 7}},
    {379, {Pattern, 6}},  {399, {Profile, 7}},  {419, {Wall, 8}},     {439, {Pattern, 7}},
    {459, {Profile, 8}},  {479, {Pattern, 8}},  {499, {Profile, 9}},  {519, {Pattern, 9}},
    {539, {Profile, 10}}, {559, {Profile, 11}}, {579, {Profile, 12}}, {599, {Profile, 13}},
    {619, {Profile, 14}}, {639, {Profile, 15}}, {659, {Profile, 16}}, {679, {Profile, 17}},
    {699, {Profile, 18}}, {719, {Profile, 19}},
};

}  // namespace

std::optional<UnlockedTheme> UnlockedThemeOf(int stage) {
    for (const StageTheme& t : kUnlockedThemes)
        if (t.stage == stage) return t.theme;
    return std::nullopt;
}

}  // namespace qv::rules
