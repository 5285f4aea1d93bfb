#pragma once
// Research: study points turn into tools and room upgrades.
namespace vt {
struct Game;
// Adds research points to the current side while something is left to research.
void add_research(Game& game, float points);
}  // namespace vt
