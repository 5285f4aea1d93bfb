// A script's hint names the imp once, whether its text carries his name or not, in
// whatever language the mission was built.
#include <gtest/gtest.h>

#include "app/speaker_once.h"
#include "i18n/i18n.h"

namespace vt {
namespace {

TEST(AppSpeakerOnce, AHintNamesTheSpeakerOnce) {
  choose_language("en");
  struct Case {
    const char* key;
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"msg.script_hint", "Knights scout the eastern tunnels.", "Crookfinger: Knights scout the eastern tunnels."},
      {"msg.script_hint", "Crookfinger: Knights scout the eastern tunnels.", "Crookfinger: Knights scout the eastern tunnels."},
      {"msg.script_hint", "  Crookfinger:Knights!", "  Crookfinger:Knights!"},
      // A mission built in German keeps its text; the name is still not doubled.
      {"msg.script_hint", tr_in("de", "msg.script_hint").substr(0, tr_in("de", "msg.script_hint").find("{0}")) + "Seid bereit.",
       tr_in("de", "msg.script_hint").substr(0, tr_in("de", "msg.script_hint").find("{0}")) + "Seid bereit."},
      {"msg.script_hint", "Кривопалый: Будьте готовы.", "Кривопалый: Будьте готовы."},
      {"msg.script_hint", "Crook and finger", "Crookfinger: Crook and finger"},
      // Other messages that begin with the name are left alone.
      {"msg.script", "Crookfinger: hello", "Crookfinger: hello"},
      {"msg.script_objective", "Crookfinger: dig", "Objective: Crookfinger: dig"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string key = c.key;
    std::vector<std::string> args{c.text};
    name_speaker_once(key, args);
    EXPECT_EQ(tr_args(key, args), c.shown);
  }
}

TEST(AppSpeakerOnce, EveryLanguagesLeagueHintsNameTheSpeakerOnce) {
  // The league's hints in every language, as the league builds them, shown in that language.
  for (std::string_view code : LANGUAGE_CODES) {
    ASSERT_TRUE(choose_language(code));
    const std::string form = tr("msg.script_hint");
    const std::string name = form.substr(0, form.find("{0}"));
    for (int m = 1; m <= 20; ++m)
      for (const char* t : {"t1", "t2"}) {
        const std::string key = std::string("coop.m") + (m < 10 ? "0" : "") + std::to_string(m) + "." + t;
        std::string shown_key = "msg.script_hint";
        std::vector<std::string> args{tr(key)};
        name_speaker_once(shown_key, args);
        const std::string shown = tr_args(shown_key, args);
        EXPECT_TRUE(shown.starts_with(name)) << code << " " << key;
        EXPECT_EQ(shown.find(name, name.size()), std::string::npos) << code << " " << key << ": " << shown;
      }
  }
  choose_language("en");
}

}  // namespace
}  // namespace vt
