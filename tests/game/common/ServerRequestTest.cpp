// The request conventions as the server sees them and as the client classifies replies.
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/media/Picture.h"
#include "engine/media/Sprite.h"
#include "game/common/GameManager.h"
#include "game/common/ServerRequest.h"
#include "game/common/ServerTool.h"
#include "tests/harness/GameHarness.h"

namespace {

using harness::GameHarness;

// Adds nothing to Behaviour; it only gives StartTask and PostErrorLog a component to run on.
class Runner : public engine::Behaviour {};

// Runs one request task on a fresh object and waits for the network.
void RunTask(GameHarness& g, engine::Task<> task) {
  engine::Object* o = g.app().CreateObject("runner");
  o->AddComponent<Runner>().StartTask(std::move(task));
  // Returns once the network is idle, so callers can read results and the journal straight away,
  // and consecutive calls reach the server in order.
  ASSERT_TRUE(g.h().WaitForNetwork());
}

// The task returns no value, so the result travels through a shared optional that both the test
// and the coroutine own. It stays empty if the reply never arrives, which the test asserts before
// reading it.
engine::Task<> Classify(engine::App& app, bool image,
                        std::shared_ptr<std::optional<game::ReplyKind>> kind) {
  if (image) {
    game::ImageReply reply = co_await game::FetchImage(app, game::ApiUrl("init.php"));
    *kind = reply.reply.kind;
  } else {
    game::Reply reply = co_await game::ApiGet(app, "init.php");
    *kind = reply.kind;
  }
}

engine::Task<> Fetch(engine::App& app, std::shared_ptr<std::shared_ptr<engine::Sprite>> sprite) {
  game::ImageReply reply = co_await game::FetchImage(app, game::ApiUrl("init.php"));
  *sprite = reply.sprite;
}

// Path and fields are taken by value because they must live in the coroutine across its
// suspension, when the caller's temporaries are already gone.
engine::Task<> Send(engine::App& app, std::string path, engine::FormFields fields) {
  (void)co_await game::ApiGet(app, std::move(path), game::GlobalVariant(std::move(fields)));
}

// One server answer and the kind expected from it; image selects FetchImage over ApiGet, whose
// handling of whitespace differs.
struct Classification {
  const char* name;
  int status;
  const char* body;
  game::ReplyKind kind;
  bool image;  // the image fetch compares "fail" untrimmed
};
void PrintTo(const Classification& c, std::ostream* out) {
  *out << c.name;
}

class ReplyClassification : public ::testing::TestWithParam<Classification> {};

TEST_P(ReplyClassification, FailedRefusedOrSucceeded) {
  const Classification& c = GetParam();
  GameHarness g;
  g.Launch();
  g.server().SetOverride("init.php", std::nullopt, c.status, c.body);
  auto kind = std::make_shared<std::optional<game::ReplyKind>>();
  RunTask(g, Classify(g.app(), c.image, kind));
  ASSERT_TRUE(kind->has_value());
  EXPECT_EQ(**kind, c.kind);
}

// The status decides first: 404 with "ok" and 500 with "fail" are both Failed. At 200 the body
// decides, with case and whole text significant. ApiGet trims " \r\nfail \n" to "fail" and reports
// Refused, while FetchImage takes "fail\n" as Success, even though it is no picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyClassification,
    ::testing::Values(
        Classification{"FailIsRefused", 200, "fail", game::ReplyKind::Refused, false},
        Classification{"FailWithSpacesIsRefused", 200, " \r\nfail \n", game::ReplyKind::Refused,
                       false},
        Classification{"UpperCaseIsNoRefusal", 200, "FAIL", game::ReplyKind::Success, false},
        Classification{"FailedIsNoRefusal", 200, "failed", game::ReplyKind::Success, false},
        Classification{"NotFoundFailsWhateverTheBody", 404, "ok", game::ReplyKind::Failed, false},
        Classification{"ServerErrorFails", 500, "fail", game::ReplyKind::Failed, false},
        Classification{"ImageFailIsRefused", 200, "fail", game::ReplyKind::Refused, true},
        Classification{"ImageFailWithLineBreakIsNot", 200, "fail\n", game::ReplyKind::Success,
                       true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ServerRequest, AnImageBecomesASpriteOfTheWholePicture) {
  GameHarness g;
  g.Launch();
  // Four bytes per pixel, so 3 x 2 pixels need 24 bytes. Unequal sides make a swapped width and
  // height visible.
  auto picture = engine::MakePicture(3, 2, std::vector<std::uint8_t>(3 * 2 * 4, 200));
  // Uses the full Override form because the reply also needs its image content type.
  g.server().SetOverride(
      server::Override{"init.php", std::nullopt, 200, engine::EncodePng(*picture), "image/png"});
  auto sprite = std::make_shared<std::shared_ptr<engine::Sprite>>();
  RunTask(g, Fetch(g.app(), sprite));
  ASSERT_TRUE(*sprite);
  EXPECT_EQ((*sprite)->rect.width, 3);
  EXPECT_EQ((*sprite)->rect.height, 2);
  EXPECT_EQ((*sprite)->pixelsPerUnit, 100);
}

TEST(ServerRequest, TheWireCarriesFieldsInOrderEncodedAndInTheLanguageVariant) {
  GameHarness g;
  g.Launch();
  const std::string uid = game::ServerTool::GetUID();
  // The value contains the separators themselves: "a&b=c d" must arrive as a%26b%3Dc%20d, with the
  // space as %20 and not as a plus sign.
  RunTask(g, Send(g.app(), "set_proceed.php", {{"mode", "countCheck"}, {"uid", "a&b=c d"}}));
  // The first request has already finished, so only the ones after this carry the language.
  game::GameManager::ins->Lang = "en";
  RunTask(g, Send(g.app(), "set_proceed.php", {{"mode", "countCheck"}, {"uid", "u1"}}));
  // Sent without a mode on purpose. An existing mode gets the suffix, countCheck becoming
  // countCheck_global, while a request without one gains mode=global; lang=en comes last in both.
  RunTask(g, Send(g.app(), "get_preview.php", {{"ch", "1"}}));
  engine::Object* o = g.app().CreateObject("poster");
  game::PostErrorLog(o->AddComponent<Runner>(), "GetConfig Fail! : a&b");
  ASSERT_TRUE(g.h().WaitForNetwork());

  auto proceed = g.Requests("set_proceed.php");
  ASSERT_EQ(proceed.size(), 2u);
  EXPECT_EQ(proceed[0].query, "mode=countCheck&uid=a%26b%3Dc%20d");
  EXPECT_EQ(proceed[1].query, "mode=countCheck_global&uid=u1&lang=en");
  ASSERT_EQ(g.Requests("get_preview.php").size(), 1u);
  EXPECT_EQ(g.Requests("get_preview.php")[0].query, "ch=1&mode=global&lang=en");
  // Selects by mode, which keeps other get_config.php requests out of the count.
  auto logs = g.Requests("get_config.php", "error");
  ASSERT_EQ(logs.size(), 1u);
  // The log travels in the body, not the query, and keeps its plain mode without a lang field
  // although the language is "en" by now.
  EXPECT_EQ(
      logs[0].body,
      "uid=" + uid + "&mode=error&service=velmora&error_log=GetConfig%20Fail%21%20%3A%20a%26b");
  EXPECT_EQ(g.ErrorLogs(), std::vector<std::string>{"GetConfig Fail! : a&b"});
}

}  // namespace
