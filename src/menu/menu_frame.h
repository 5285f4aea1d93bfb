#pragma once
// One frame of the menus: the dimmed world, the current page, the open language
// list over it and the status box.
#include <optional>
#include <string>

#include "menu/menu_widgets.h"
#include "online/cloud_client.h"
#include "menu/saves_page.h"
#include "platform/gl_texture.h"
#include "storage/settings.h"

namespace vt {

// What draw_menu needs beyond the menu state.
struct MenuFrameInput {
  const Settings* settings = nullptr;
  const std::string* status = nullptr;        // the status message while it is fresh
  std::optional<std::string> account;         // the signed-in user while the server answers
  const CloudClient* cloud = nullptr;         // the login and account pages read it
  SavesView saves{};                          // the cloud client's save list, for the saves page
  // The pictures of the bestiary and the achievements page (no texture: nothing drawn).
  Texture unit_sheet{}, terrain_atlas{}, icon_atlas{};
};

// Draws the page (nothing while playing) and records the frame's click and
// language rectangles.
void draw_menu(MenuState& menu, const UiFont& font, const MenuScreen& screen, const MenuFrameInput& input);

// The status box's line length on a screen: between 10 and 70 characters.
std::size_t status_box_chars(const MenuScreen& screen);
// The status box stands low on the screen, unless it would cover the frames of the
// page under it (`page`, their bounds): then in the free band below the page, else
// above it.
float status_box_y(const MenuScreen& screen, float bh, const std::optional<ScreenRect>& page);
void draw_status_box(const UiFont& font, const MenuScreen& screen, std::string_view text,
                     const std::optional<ScreenRect>& page = std::nullopt);

}  // namespace vt
