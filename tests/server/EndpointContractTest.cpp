// Every endpoint and mode, request by request, against the exact reply a client reads.
// The rows run in order on one server: a row sees what the rows before it did.
#include <httplib.h>

#include <regex>

#include <gtest/gtest.h>

#include "tests/server/ServerTestSupport.h"

namespace server::test {
namespace {

// One request with the reply it must get. The helpers below fill the fields by position, so their
// order here matters.
struct Contract {
  // Shown through SCOPED_TRACE when the row fails, which makes it the way to find the row.
  const char* what;
  // A name without a leading slash is an endpoint of the game API, so init.php stands for
  // /_API/velmora/init.php. Asset and sister-service paths are written in full.
  std::string target;  // GET when form is empty and post is false
  Form form;
  // The test picks the method by this flag alone; the Post() helper sets it.
  bool post = false;
  // Refusals by the game API are also 200, with "fail" or "noData" as the body. The rows that set
  // another status are the two 404 ones.
  int status = 200;
  // Compared with the whole body, so key order and numbers sent as strings are part of the
  // contract.
  std::string reply;  // "{base}" is the server's base URL, "{time}" any save time
};

// The status comes last so that it can be left out; the form stays empty because parameters of a
// GET are written into the target.
Contract Get(const char* what, std::string target, std::string reply, int status = 200) {
  return {what, std::move(target), {}, false, status, std::move(reply)};
}
// Has no status parameter: every posted row expects 200, the refused ones included.
Contract Post(const char* what, std::string target, Form form, std::string reply) {
  return {what, std::move(target), std::move(form), true, 200, std::move(reply)};
}

// Fields shared by all save requests of p1, in story main with character 1. Slot -1 is the
// automatic slot and 0 upwards are the manual ones. Mind the parameter order: slot, location, then
// episode.
Form Save(const std::string& mode, const std::string& slot, const std::string& location,
          const std::string& ep, Form extra) {
  Form form = {{"mode", mode}, {"uid", "p1"},          {"story", "main"},  {"ch", "1"},
               {"ep", ep},     {"location", location}, {"slotIndex", slot}};
  // Appended, not merged: a name given in extra that is already above would be sent twice. The
  // rows pass lang this way, and a save without it is read back as "ko".
  form.insert(form.end(), extra.begin(), extra.end());
  return form;
}

// Expected both from the sign-up and from the read after it. Between the two a second sign-up of
// p1 with another name is refused, so the read also shows that the first name was kept. A new
// player owns two slots.
const std::string kUser = R"({"data":[{"coin":"30","fuid":"f-1","gid":"a@example.org",)"
                          R"("last_name":"아가씨","slot":"2","uid":"p1","version":"1.0"}]})";
// The automatic save as the slot list must return it. It is spliced in as the first entry because
// slot -1 is listed before slot 0. The request had no lang, yet "ko" comes back.
const std::string kAutoSave =
    R"({"ch":"1","chName":"지석","curBg":"","curCh":"","curClothes":"","curPlace":"",)"
    R"("curScript":"Click!","curSound":"","curSub":"","ep":"2","lang":"ko","location":"0",)"
    R"("save_time":"{time}","slotIndex":"-1","story":"main","title":"두 번째"})";

// The balance through the rows: 30 at sign-up, 26 after spending 4, and still 26 after the refused
// 27. An outfit for 10 leaves 16. Spending 10 again for the same outfit drops it to 6, and the
// purchase returns the 10, so it is 16 again. A background for 8 leaves 8, and the free-app reward
// of 10 makes 18. A row added in between that moves coins shifts every later balance.
std::vector<Contract> Contracts() {
  return {
      Get("game API probe", "/_API/velmora/", "ok"),
      Get("asset base probe", "/starwick/admin/velmora/", "ok"),
      Get("config", "get_config.php",
          R"({"config":[{"asset_url":"{base}/starwick/admin/velmora/"}]})"),
      Post("error log", "get_config.php",
           {{"uid", "p1"},
            {"mode", "error"},
            {"service", "velmora"},
            {"error_log", "GetConfig Fail! : http://x/"}},
           "ok"),
      Get("blocked uids", "get_script_test.php?mode=blackuser",
          R"({"data":[{"content":"blocked-1"}]})"),
      Get("test uids", "get_script_test.php?mode=testuid", R"({"data":[{"content":"tester-1"}]})"),
      Get("read of a new uid", "getuser.php?uid=p1&service=velmora", "fail"),
      Post("sign-up", "signup.php",
           {{"uid", "p1"},
            {"fuid", "f-1"},
            {"gid", "a@example.org"},
            {"service", "velmora"},
            {"coin", "30"},
            {"last_name", "아가씨"},
            {"version", "1.0"}},
           kUser),
      Post("sign-up of an existing uid", "signup.php",
           {{"uid", "p1"},
            {"fuid", "f-1"},
            {"gid", "a@example.org"},
            {"service", "velmora"},
            {"coin", "30"},
            {"last_name", "또"},
            {"version", "1.0"}},
           "fail"),
      Get("user read", "getuser.php?uid=p1&service=velmora", kUser),
      Get("version and languages", "init.php",
          R"({"lang":[{"image":"{base}/starwick/admin/velmora/lang/ko.png","state":"ko"},)"
          R"({"image":"https://pictures.example.org/en.png","state":"en"}],"update":"1.5"})"),
      Post("version log", "getuser.php",
           {{"uid", "p1"}, {"mode", "updateVersion"}, {"service", "velmora"}, {"version", "1.1"}},
           "ok"),
      Post("account update", "getuser.php",
           {{"mode", "setFuid"}, {"uid", "p1"}, {"fuid", "f-2"}, {"gid", "null"}}, "ok"),
      Get("user read after the updates", "getuser.php?uid=p1&service=velmora",
          R"({"data":[{"coin":"30","fuid":"f-2","gid":null,"last_name":"아가씨","slot":"2",)"
          R"("uid":"p1","version":"1.1"}]})"),
      Get("push token", "getuser.php?mode=setToken&service=velmora&uid=p1&token=tok-1", "ok"),
      Get("balance", "getuser.php?mode=getCoinInfo&uid=p1&service=velmora", "30"),
      Post(
          "name change", "getuser.php",
          {{"mode", "changeName"}, {"uid", "p1"}, {"service", "velmora"}, {"last_name", "새 이름"}},
          "새 이름"),
      Get("banners", "get_script_test.php?mode=getNews",
          R"({"data":[{"content":"https://example.org/event","note":"b1.png"},)"
          R"({"content":"https://example.org/sale","note":"b2.png"}]})"),
      Get("notice", "get_script_test.php?mode=getNotice", R"({"data":[{"content":"공지 내용"}]})"),
      Get("notice of the other platform", "get_script_test.php?mode=getNotice_ios",
          R"({"data":[{"content":"공지 내용"}]})"),
      Get("prologue script", "get_script.php?&story=prologue&character=0&episode=0",
          R"({"data":[{"character":"0","content":"장소@정문\n[나]안녕\n","episode":"0",)"
          R"("story":"prologue","title":"프롤로그"}]})"),
      Get("prologue in English",
          "get_script.php?mode=get_global&story=prologue&character=0&episode=0&lang=en",
          R"({"data":[{"character":"0","content":"장소@Gate\n[나]Hello\n","episode":"0",)"
          R"("story":"prologue","title":"Prologue"}]})"),
      Get("main script, byte order mark dropped, CR kept",
          "get_script.php?&story=main&character=1&episode=1",
          R"({"data":[{"character":"1","content":"[지석]어서 오세요, 허허 아가씨.\r\n",)"
          R"("episode":"1","story":"main","title":"첫 만남"}]})"),
      Get("tester variant", "get_script_test.php?&story=main&character=1&episode=1",
          R"({"data":[{"character":"1","content":"테스트 대본\n","episode":"1","story":"main",)"
          R"("title":"첫 만남"}]})"),
      Get("test endpoint without a tester variant",
          "get_script_test.php?&story=main&character=1&episode=2",
          R"({"data":[{"character":"1","content":"둘째 날\n","episode":"2","story":"main",)"
          R"("title":"두 번째"}]})"),
      Get("language without its own script",
          "get_script.php?mode=get_global&story=main&character=1&episode=2&lang=en",
          R"({"data":[{"character":"1","content":"둘째 날\n","episode":"2","story":"main",)"
          R"("title":"Second"}]})"),
      Get("episode without a script", "get_script.php?&story=main&character=1&episode=3", "fail"),
      Get("episode list", "a_get_story.php?story=main&character=1&uid=p1",
          R"({"data":[{"character":"1","episode":"1","open":"1","story":"main","title":"첫 만남"},)"
          R"({"character":"1","episode":"2","open":"0","story":"main","title":"두 번째"},)"
          R"({"character":"1","episode":"3","open":"0","story":"main","title":"세 번째"}]})"),
      Get("preview", "get_preview.php?story=main&character=1&episode=2",
          R"({"data":[{"character":"1","episode":"2","preview":"다음 이야기","story":"main",)"
          R"("title":"두 번째"}]})"),
      Get("preview in English",
          "get_preview.php?story=main&character=1&episode=2&mode=global&lang=en",
          R"({"data":[{"character":"1","episode":"2","preview":"Next story","story":"main",)"
          R"("title":"Second"}]})"),
      Get("preview past the last episode", "get_preview.php?story=main&character=1&episode=4",
          "fail"),
      Get("episode not opened", "getuser.php?mode=getOpenStory&uid=p1&story=main&ch=1&ep=2",
          "false"),
      Get("free episode", "getuser.php?mode=getOpenStory&uid=p1&story=main&ch=1&ep=1", "true"),
      Post("spend 4 coins", "update_coin.php",
           {{"mode", "consume_coin"}, {"uid", "p1"}, {"service", "velmora"}, {"coin", "4"}}, "ok"),
      Get("balance after spending", "getuser.php?mode=getCoinInfo&uid=p1&service=velmora", "26"),
      Post("open an episode", "update_coin.php",
           {{"mode", "set_userOpenStory"},
            {"uid", "p1"},
            {"service", "velmora"},
            {"story", "main"},
            {"ch", "1"},
            {"ep", "2"},
            {"lang", "ko"}},
           "ok"),
      Get("opened episode", "getuser.php?mode=getOpenStory&uid=p1&story=main&ch=1&ep=2", "true"),
      Get("opened episode, global form",
          "getuser.php?mode=getOpenStory_global&uid=p1&story=main&ch=1&ep=2&lang=en", "true"),
      Get("episode list after opening", "a_get_story.php?story=main&character=1&uid=p1",
          R"({"data":[{"character":"1","episode":"1","open":"1","story":"main","title":"첫 만남"},)"
          R"({"character":"1","episode":"2","open":"1","story":"main","title":"두 번째"},)"
          R"({"character":"1","episode":"3","open":"0","story":"main","title":"세 번째"}]})"),
      Post("open an open episode again, global form: no spend needed", "update_coin.php",
           {{"mode", "set_userOpenStory_global"},
            {"uid", "p1"},
            {"service", "velmora"},
            {"story", "main"},
            {"ch", "1"},
            {"ep", "2"}},
           "ok"),
      Post("open an episode not paid for", "update_coin.php",
           {{"mode", "set_userOpenStory_global"},
            {"uid", "p1"},
            {"service", "velmora"},
            {"story", "main"},
            {"ch", "1"},
            {"ep", "3"}},
           "fail"),
      Get("not opened without a spend", "getuser.php?mode=getOpenStory&uid=p1&story=main&ch=1&ep=3",
          "false"),
      Post("open an episode that does not exist", "update_coin.php",
           {{"mode", "set_userOpenStory"},
            {"uid", "p1"},
            {"service", "velmora"},
            {"story", "main"},
            {"ch", "1"},
            {"ep", "9"},
            {"lang", "ko"}},
           "fail"),
      Post("spend more than the balance", "update_coin.php",
           {{"mode", "consume_coin"}, {"uid", "p1"}, {"service", "velmora"}, {"coin", "27"}},
           "fail"),
      Get("balance after the refused spend", "getuser.php?mode=getCoinInfo&uid=p1&service=velmora",
          "26"),
      Get("slot list of a new player", "set_proceed.php?mode=countCheck&uid=p1", "noData"),
      Get("owned slots of a new player", "set_proceed.php?mode=userSlotCheck&uid=p1", "2"),
      Get("automatic slot empty", "set_proceed.php?mode=slotIndexCheck&uid=p1&slotIndex=-1",
          "false"),
      Post("automatic save", "set_proceed.php",
           Save("insert", "-1", "0", "2",
                {{"title", "두 번째"},
                 {"chName", "지석"},
                 {"curPlace", ""},
                 {"curScript", "Click!"},
                 {"curBg", ""},
                 {"curSound", ""},
                 {"curSub", ""},
                 {"curCh", ""},
                 {"curClothes", ""}}),
           "ok"),
      Get("automatic slot in use, global form without lang",
          "set_proceed.php?mode=slotIndexCheck_global&uid=p1&slotIndex=-1", "true"),
      Post("manual save, global form", "set_proceed.php",
           Save("insert_global", "0", "12", "1",
                {{"chName", "JiSeok"},
                 {"curPlace", "Hall"},
                 {"curScript", "Hello, \"lady\""},
                 {"curBg", "bg_hall"},
                 {"curSound", "bgm_1"},
                 {"curSub", "99"},
                 {"curCh", "A_2"},
                 {"curClothes", "A_3"},
                 {"lang", "en"}}),
           "ok"),
      Post("save into a slot not owned", "set_proceed.php",
           Save("insert", "2", "5", "1", {{"chName", "지석"}, {"curScript", "x"}}), "fail"),
      Get("one slot", "set_proceed.php?mode=getStoryInfo&uid=p1&slotIndex=0",
          R"({"data":[{"ch":"1","chName":"JiSeok","curBg":"bg_hall","curCh":"A_2",)"
          R"("curClothes":"A_3","curPlace":"Hall","curScript":"Hello, \"lady\"","curSound":"bgm_1",)"
          R"("curSub":"99","ep":"1","lang":"en","location":"12","save_time":"{time}",)"
          R"("slotIndex":"0","story":"main","title":""}]})"),
      Post("overwritten save", "update_proceed.php",
           Save("update", "0", "11", "1",
                {{"chName", "지석"},
                 {"curPlace", "홀"},
                 {"curScript", "안녕"},
                 {"curBg", "bg_hall"},
                 {"curSound", "bgm_1"},
                 {"curSub", "99"},
                 {"curCh", "A_2"},
                 {"curClothes", "A_3"}}),
           "ok"),
      Get("slot list", "set_proceed.php?mode=countCheck_global&uid=p1&lang=en",
          "{\"data\":[" + kAutoSave +
              R"(,{"ch":"1","chName":"지석","curBg":"bg_hall","curCh":"A_2","curClothes":"A_3",)"
              R"("curPlace":"홀","curScript":"안녕","curSound":"bgm_1","curSub":"99","ep":"1",)"
              R"("lang":"ko","location":"11","save_time":"{time}","slotIndex":"0","story":"main",)"
              R"("title":""}]})"),
      Get("empty slot", "set_proceed.php?mode=getStoryInfo_global&uid=p1&slotIndex=5&lang=en",
          "noData"),
      Get("buy a slot not paid for", "update_coin.php?mode=set_slot&uid=p1&service=velmora",
          "fail"),
      Get("owned slots after the refused slot", "set_proceed.php?mode=userSlotCheck&uid=p1", "2"),
      Post("gallery unlock", "set_proceed.php",
           {{"mode", "setGallery"},
            {"uid", "p1"},
            {"service", "velmora"},
            {"illustration", "ill_1_1"},
            {"ch", "1"}},
           "ok"),
      Post("gallery unlock of an unknown picture", "set_proceed.php",
           {{"mode", "setGallery"},
            {"uid", "p1"},
            {"service", "velmora"},
            {"illustration", "ill_9"},
            {"ch", "1"}},
           "fail"),
      Get("gallery", "getuser.php?mode=a_getGallery&uid=p1&ch=1",
          R"({"open":{"1":"ill_1_1","2":"0","3":"0","4":"0","5":"0","6":"0","7":"0","8":"0",)"
          R"("9":"0"},"title":{"1":"사이드 스토리에서","2":"","3":"","4":"","5":"","6":"","7":"",)"
          R"("8":"","9":""}})"),
      Get("catalogue", "get_myvell.php?mode=get_info&ch=1&category=clothes",
          R"({"data":[{"isStory":"false","item":"A_1_p","price":"0"},)"
          R"({"isStory":"false","item":"A_2_p","name":{"en":"Hoodie","ko":"후드"},"price":"10"},)"
          R"({"isStory":"true","item":"A_3_p","price":"15"}]})"),
      Get("tester catalogue", "get_myvell.php?mode=get_info_test&ch=1&category=clothes",
          R"({"data":[{"isStory":"false","item":"A_9_p","price":"1"}]})"),
      Get("backgrounds asked with a character number",
          "get_myvell.php?mode=get_info&ch=3&category=background",
          R"({"data":[{"isStory":"false","item":"b_0","price":"0"},)"
          R"({"isStory":"false","item":"b_1","price":"8"}]})"),
      Get("empty catalogue", "get_myvell.php?mode=get_info&ch=2&category=clothes",
          R"({"data":[]})"),
      Get("nothing owned", "get_myvell.php?mode=get_myvell&ch=1&category=clothes&uid=p1",
          R"({"data":[]})"),
      Post("purchase not paid for", "get_myvell.php",
           {{"mode", "set_myvell"},
            {"uid", "p1"},
            {"ch", "1"},
            {"category", "clothes"},
            {"item", "A_2_p"},
            {"price", "10"}},
           "fail"),
      Post("spend on an outfit", "update_coin.php",
           {{"mode", "consume_coin"}, {"uid", "p1"}, {"service", "velmora"}, {"coin", "10"}}, "ok"),
      Post("purchase at another price", "get_myvell.php",
           {{"mode", "set_myvell"},
            {"uid", "p1"},
            {"ch", "1"},
            {"category", "clothes"},
            {"item", "A_2_p"},
            {"price", "9"}},
           "fail"),
      Post("purchase", "get_myvell.php",
           {{"mode", "set_myvell"},
            {"uid", "p1"},
            {"ch", "1"},
            {"category", "clothes"},
            {"item", "A_2_p"},
            {"price", "10"}},
           "ok"),
      Get("balance after the purchase", "getuser.php?mode=getCoinInfo&uid=p1&service=velmora",
          "16"),
      Post("spend on it again", "update_coin.php",
           {{"mode", "consume_coin"}, {"uid", "p1"}, {"service", "velmora"}, {"coin", "10"}}, "ok"),
      Post("purchase of an owned item", "get_myvell.php",
           {{"mode", "set_myvell"},
            {"uid", "p1"},
            {"ch", "1"},
            {"category", "clothes"},
            {"item", "A_2_p"},
            {"price", "10"}},
           "ok"),
      Get("balance after buying an owned item: the spend went back",
          "getuser.php?mode=getCoinInfo&uid=p1&service=velmora", "16"),
      Post("purchase after the spend was claimed", "get_myvell.php",
           {{"mode", "set_myvell"},
            {"uid", "p1"},
            {"ch", "1"},
            {"category", "clothes"},
            {"item", "A_3_p"},
            {"price", "15"}},
           "fail"),
      Post("purchase of a tester item by a player", "get_myvell.php",
           {{"mode", "set_myvell"},
            {"uid", "p1"},
            {"ch", "1"},
            {"category", "clothes"},
            {"item", "A_9_p"},
            {"price", "1"}},
           "fail"),
      Get("owned items", "get_myvell.php?mode=get_myvell&ch=1&category=clothes&uid=p1",
          R"({"data":["A_2_p"]})"),
      Post("spend on a background", "update_coin.php",
           {{"mode", "consume_coin"}, {"uid", "p1"}, {"service", "velmora"}, {"coin", "8"}}, "ok"),
      Post("background purchase", "get_myvell.php",
           {{"mode", "set_myvell"},
            {"uid", "p1"},
            {"ch", "0"},
            {"category", "background"},
            {"item", "b_1"},
            {"price", "8"}},
           "ok"),
      Get("owned backgrounds", "get_myvell.php?mode=get_myvell&ch=0&category=background&uid=p1",
          R"({"data":["b_1"]})"),
      Get("no rewards yet", "update_coin.php?mode=check_app_installed&uid=p1", R"({"data":[]})"),
      Post("free-app reward", "update_coin.php",
           {{"mode", "free_app_install"}, {"uid", "p1"}, {"item", "org.example.garden"}}, "ok"),
      Post("free-app reward again", "update_coin.php",
           {{"mode", "free_app_install"}, {"uid", "p1"}, {"item", "org.example.garden"}}, "fail"),
      Post("reward for an app not listed", "update_coin.php",
           {{"mode", "free_app_install"}, {"uid", "p1"}, {"item", "org.example.other"}}, "fail"),
      Get("rewarded apps", "update_coin.php?mode=check_app_installed&uid=p1",
          R"({"data":[{"item":"org.example.garden"}]})"),
      Get("balance after the reward", "getuser.php?mode=getCoinInfo&uid=p1&service=velmora", "18"),
      Get("free-app list",
          "/quenwick/api/get_freecoin.php?mode=get_app&app=velmora&platform=android",
          R"({"data":[{"coin":"10","img":"garden.png","link":"https://example.org/garden",)"
          R"("pkg":"org.example.garden"},{"coin":"5","img":"tw.png",)"
          R"("link":"https://example.org/social","pkg":"twitter"}]})"),
      Get("free-app list of another platform",
          "/quenwick/api/get_freecoin.php?mode=get_app&app=velmora&platform=ios",
          R"({"data":[{"coin":"5","img":"tw.png","link":"https://example.org/social",)"
          R"("pkg":"twitter"}]})"),
      Get("free-app list of another app",
          "/quenwick/api/get_freecoin.php?mode=get_app&app=zuz&platform=android", "fail"),
      Get("model bundle", "/starwick/admin/velmora/assets/puppet_new/a", "MODEL-A"),
      Get("tester model bundle", "/starwick/admin/velmora/assets_test/puppet_new/a",
          "TEST-MODEL-A"),
      Get("illustration", "/starwick/admin/velmora/illust/ill_1_1.png", "\x89PNG-ill"),
      Get("banner", "/starwick/admin/velmora/banner/b1.png", "\x89PNG-banner"),
      Get("sister-service picture", "/quenwick/free_img/garden.png", "\x89PNG-garden"),
      Get("missing bundle", "/starwick/admin/velmora/assets/puppet_new/z", "not found", 404),
      Get("unknown mode", "getuser.php?mode=dance&uid=p1&service=velmora", "fail"),
      Get("unknown endpoint", "nothing.php?uid=p1", "not found", 404),
      Post("spend for an unknown uid", "update_coin.php",
           {{"mode", "consume_coin"}, {"uid", "nobody"}, {"service", "velmora"}, {"coin", "1"}},
           "fail"),
      Post("spend for another service", "update_coin.php",
           {{"mode", "consume_coin"}, {"uid", "p1"}, {"service", "zuz"}, {"coin", "1"}}, "fail"),
  };
}

// Fills in the address of the running server, which the table cannot know because the port is
// settled at start. {time} is left alone, since the test writes the same mark into the real reply.
std::string Expand(std::string text, const std::string& base) {
  // Each round searches from the beginning and replaces the 6 characters of {base}, until none is
  // left. This ends because a base URL does not contain the mark itself.
  for (size_t at; (at = text.find("{base}")) != std::string::npos;) text.replace(at, 6, base);
  return text;
}

// Holds no server: each test makes its own, since one of them needs its own configuration and
// starts two in turn.
class EndpointContract : public ::testing::TestWithParam<Backend> {};

// Sends each row to one server and compares status and body. Before comparing, the two things that
// differ from run to run are levelled out: save times in the reply become {time}, and {base} in
// the expected text becomes the server's address.
TEST_P(EndpointContract, EveryEndpointAnswersExactly) {
  TestServer srv(GetParam());
  // Matches only the full form, such as "2024-05-06 07:08:09". A time in another form is not
  // replaced, so it stays in the body and fails the comparison.
  const std::regex saveTime(R"("save_time":"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d")");
  // The order matters most around spending: consume_coin takes the coins first, and the following
  // open or purchase claims that spend. Spending 4 thus opens episode 2, while episode 3 right
  // after gets "fail", as no spend is left to claim. A purchase refused for a wrong price leaves
  // the spend in place, so the same item at price 10 still succeeds in the next row.
  for (const Contract& c : Contracts()) {
    SCOPED_TRACE(c.what);
    HttpResult r = c.post ? srv.Post(c.target, c.form) : srv.Get(c.target);
    std::string body = std::regex_replace(r.body, saveTime, R"("save_time":"{time}")");
    // EXPECT lets the remaining rows run after a failure. Since later rows build on earlier ones,
    // look at the first failing row first.
    EXPECT_EQ(r.status, c.status);
    // The expected text is expanded with this server's address, which differs between runs.
    EXPECT_EQ(body, Expand(c.reply, srv.Base()));
  }
}

// The counterpart of the table row in which p1, a player who is not a tester, gets "fail" for the
// same item.
TEST_P(EndpointContract, TesterMayBuyFromTheTesterCatalogue) {
  TestServer srv(GetParam());
  // tester-1 is the uid that the test content lists as a tester, as the "test uids" row shows.
  // Another uid here would be refused the item.
  srv.SignUp("tester-1");
  // Pays the item's price of 1 in advance. ASSERT, because without this spend the purchase would
  // be refused for lack of payment and say nothing about the tester catalogue.
  ASSERT_EQ(
      srv.Post(
             "update_coin.php",
             {{"mode", "consume_coin"}, {"uid", "tester-1"}, {"service", "velmora"}, {"coin", "1"}})
          .body,
      "ok");
  HttpResult r = srv.Post("get_myvell.php", {{"mode", "set_myvell"},
                                             {"uid", "tester-1"},
                                             {"ch", "1"},
                                             {"category", "clothes"},
                                             {"item", "A_9_p"},
                                             {"price", "1"}});
  EXPECT_EQ(r.body, "ok");
  // Reads the item back through the normal mode: what a tester bought shows up among the owned
  // items like any other.
  EXPECT_EQ(srv.Get("get_myvell.php?mode=get_myvell&ch=1&category=clothes&uid=tester-1").body,
            R"({"data":["A_9_p"]})");
}

// A player starts with 2 slots, so 14 purchases reach the limit of 16 and the fifteenth must be
// refused with its coins returned.
TEST_P(EndpointContract, SlotPurchaseStopsAtSixteen) {
  TestServer srv(GetParam());
  srv.SignUp("p1");
  // 15 rounds at 12 coins need 180. With the 30 from the sign-up the balance is 210, so no round
  // can fail for want of coins and the refusal at the end is due to the limit.
  ASSERT_EQ(srv.server().store().GrantCoins("p1", 15 * 12, "test"), WriteResult::Ok);
  std::vector<std::string> replies;
  // Each round pays first and then claims the slot. The spend succeeds in the last round too,
  // because the limit is checked when the slot is claimed.
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(
        srv.Post("update_coin.php",
                 {{"mode", "consume_coin"}, {"uid", "p1"}, {"service", "velmora"}, {"coin", "12"}})
            .body,
        "ok");
    // On success the reply is the new number of slots, otherwise "fail". The replies are collected
    // so that the first, the last good one and the refused one can be checked after the loop.
    replies.push_back(srv.Get("update_coin.php?mode=set_slot&uid=p1&service=velmora").body);
  }
  // Round 0 goes from 2 slots to 3, round 13 from 15 to 16, and round 14 finds the limit reached.
  EXPECT_EQ(replies[0], "3");
  EXPECT_EQ(replies[13], "16");
  EXPECT_EQ(replies[14], "fail");
  // The refused purchase left the count where it was.
  EXPECT_EQ(srv.Get("set_proceed.php?mode=userSlotCheck&uid=p1").body, "16");
  // 210 less 15 spends of 12 is 30, and the last 12 came back, which makes 42. Without the refund
  // it would be 30.
  EXPECT_EQ(srv.server().store().Coins("p1"), 30 + 12);  // the spend past the limit went back
}

// With assetUrl set, get_config.php must hand out that address as written, and the server must
// answer under its path. Since the address contains the port, the port has to be known before the
// server under test starts.
TEST_P(EndpointContract, ConfiguredAssetBaseIsReportedAndServed) {
  // Declared first and so destroyed last, after the database and both servers that use its path.
  TempDir dir;
  WriteTestContent(dir);
  // Built by hand instead of through TestServer, because both servers have to share one
  // configuration that changes in between.
  TestDatabase db(GetParam(), dir);
  Config config;
  config.contentDir = dir.path().string();
  config.dbPath = db.location();
  Server probe(config);  // learn a free port first, then configure a base on it
  ASSERT_TRUE(probe.Start()) << probe.Error();
  int port = probe.Port();
  // Frees the port for the second server, and ends the use of the database before that server
  // opens the same one.
  probe.Stop();
  // The second server asks for exactly this port. If something else took it in the meantime,
  // Start() would fail and the ASSERT below would show the reason.
  config.port = port;
  // The path differs from the usual /starwick/admin/velmora/, so a reply under it shows that the
  // setting is really used.
  config.assetUrl = "http://127.0.0.1:" + std::to_string(port) + "/cdn/velmora/";
  Server srv(config);
  ASSERT_TRUE(srv.Start()) << srv.Error();
  httplib::Client client("127.0.0.1", srv.Port());
  auto cfg = client.Get("/_API/velmora/get_config.php");
  // A failed request gives an empty result, so it is tested before the body is read; the two
  // requests below do the same.
  ASSERT_TRUE(cfg);
  EXPECT_EQ(cfg->body, R"({"config":[{"asset_url":")" + config.assetUrl + R"("}]})");
  // The bare base answers "ok", just like the asset base probe in the table.
  auto probeReply = client.Get("/cdn/velmora/");
  ASSERT_TRUE(probeReply);
  EXPECT_EQ(probeReply->body, "ok");
  auto model = client.Get("/cdn/velmora/assets/puppet_new/a");
  ASSERT_TRUE(model);
  // The same bytes the table expects under the usual asset path, so the folder behind the new base
  // is the same one.
  EXPECT_EQ(model->body, "MODEL-A");
}

// Runs the whole contract on both backends, so a reply that depends on one database's behaviour,
// such as its row order, shows up under the name that BackendName gives.
INSTANTIATE_TEST_SUITE_P(Backends, EndpointContract, kBothBackends, BackendName);

}  // namespace
}  // namespace server::test
