// The desktop's device, local account and push token.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Files.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/LocalAccount.h"
#include "engine/platform/PushService.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
// Mode 0600, expected of each identity file below.
constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

class TempFolder : public test_support::TempFolder {
 public:
  TempFolder() : test_support::TempFolder("velmora-platform") {}
};

// Covers a message that is nothing but padding, one that fits a single 64-byte block, and one that
// needs 16 blocks (1000 bytes plus at least 9 of padding).
TEST(Sha256, KnownDigests) {
  EXPECT_EQ(engine::Sha256Hex(""),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(engine::Sha256Hex("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(engine::Sha256Hex(std::string(1000, 'a')),
            "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

// The identifier is random, made once per data folder (one per OS user) and kept private there;
// nothing on the machine that others can read goes into it.
TEST(DesktopDevice, TheIdentifierIsMadeOnceAndKeptPrivate) {
  TempFolder root;
  // Neither folder exists yet, so the device has to create its data folder itself.
  const fs::path dir = root.path() / "user", otherUser = root.path() / "another-user";
  engine::DesktopDevice::Options options;
  options.dataFolder = dir;
  const std::string id = engine::DesktopDevice(options).UniqueIdentifier();

  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  // A new object has nothing in memory to go by, so an equal identifier must have come from the
  // file.
  EXPECT_EQ(engine::DesktopDevice(options).UniqueIdentifier(), id);  // a later start
  const fs::path kept = dir / "device_id";
  EXPECT_EQ(engine::ReadFile(kept).value_or(""), id + "\n");
  EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  options.dataFolder = otherUser;
  // Same machine and same process, yet another data folder gives another identifier.
  EXPECT_NE(engine::DesktopDevice(options).UniqueIdentifier(), id);
}

TEST(DesktopDevice, AnIdentifierFileWithoutAnIdentifierIsReplaced) {
  TempFolder dir;
  // Text that is not 32 hex digits must not be taken over as an identifier; this one would even
  // act as a path if it were used in a file name.
  std::ofstream(dir.path() / "device_id") << "../../etc/x\n";
  engine::DesktopDevice::Options options;
  options.dataFolder = dir.path();
  const std::string id = engine::DesktopDevice(options).UniqueIdentifier();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  // The replacement was written back too, or this second object would have made up another one.
  EXPECT_EQ(engine::DesktopDevice(options).UniqueIdentifier(), id);
}

TEST(DesktopDevice, AKeptIdentifierAnOlderBuildLeftReadableByAllBecomesTheOwnersAlone) {
  TempFolder dir;
  const fs::path kept = dir.path() / "device_id";
  std::ofstream(kept) << "0123456789abcdef0123456789abcdef\n";
  // Set explicitly, because the mode a new file gets depends on the umask of whoever runs the
  // tests.
  fs::permissions(kept, fs::perms(0644));
  engine::DesktopDevice::Options options;
  options.dataFolder = dir.path();
  // The content is valid and must survive; only the permissions change.
  EXPECT_EQ(engine::DesktopDevice(options).UniqueIdentifier(), "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all, kOwnerOnly);
}

// What else may stand where an identity file should be: it is never read (a FIFO would hold
// the start for ever, a link to /dev/zero fill the memory), but set aside, and a new one made.
enum class Stranger { Fifo, LinkToZero, Huge };
// Returns void because ASSERT_EQ leaves the function with a bare return. A failure there ends this
// helper, not the test that called it.
void MakeStranger(const fs::path& file, Stranger kind) {
  switch (kind) {
    case Stranger::Fifo:
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
      break;
    case Stranger::LinkToZero:
      fs::create_symlink("/dev/zero", file);
      break;
    case Stranger::Huge:
      // Starts with a well-formed identifier, so code that read just the first line would accept
      // the file; the test then finds that identifier in use.
      std::ofstream(file) << "0123456789abcdef0123456789abcdef\n";
      fs::resize_file(file, 200u << 20);  // sparse: costs no disk
      break;
  }
}

// Exactly one match is wanted: none means the stranger was not kept, two that it was set aside
// more than once.
bool SetAsideOnce(const fs::path& folder, const std::string& name) {
  int found = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    found += entry.path().filename().string().starts_with(name + ".corrupt-");
  return found == 1;
}

TEST(LocalIdentityFiles, AnythingButASmallRegularFileIsSetAsideUnread) {
  for (Stranger kind : {Stranger::Fifo, Stranger::LinkToZero, Stranger::Huge}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TempFolder dir;
    MakeStranger(dir.path() / "device_id", kind);
    MakeStranger(dir.path() / "push_token", kind);
    MakeStranger(dir.path() / "local_account.json", kind);
    engine::DesktopDevice::Options options;
    options.dataFolder = dir.path();
    const std::string id = engine::DesktopDevice(options).UniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    // This is the text at the head of the Huge file, so a match would mean the file had been read.
    EXPECT_NE(id, "0123456789abcdef0123456789abcdef");
    engine::DesktopPushService push(dir.path());
    // The token is only handed out after Connect, as an event to be taken.
    push.Connect();
    auto events = push.TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].token.starts_with("desktop-")) << events[0].token.size();
    engine::LocalAccount account(dir.path(), "player");
    // A session file that was set aside counts as no session, not as an error.
    EXPECT_FALSE(account.CurrentUser());
    for (const char* name : {"device_id", "push_token", "local_account.json"})
      EXPECT_TRUE(SetAsideOnce(dir.path(), name)) << name;
    // is_regular_file follows links, so a link to /dev/zero left in place would fail here.
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "device_id"));
    // A fresh token is short, while the Huge file would still measure 200 MiB.
    EXPECT_LT(fs::file_size(dir.path() / "push_token"), 100u);
  }
}

TEST(DesktopDevice, OpensOnlyWebLinks) {
  TempFolder dir;
  engine::DesktopDevice::Options options;
  options.dataFolder = dir.path();
  // Accepted links are then only noted in openedLinks(), and no browser starts during the test.
  options.launchBrowser = false;
  engine::DesktopDevice device(options);
  for (const char* bad :
       {"javascript:alert(1)", "file:///etc/passwd", "http://", "https:///x", "ftp://example.org/",
        "https://example.org/a b", "https://example.org/\n; rm -rf ~", "market://details?id=x", ""})
    EXPECT_FALSE(device.OpenLink(bad)) << bad;
  EXPECT_TRUE(device.OpenLink("https://example.org/faq?id=1&a=b"));
  EXPECT_TRUE(device.OpenLink("http://127.0.0.1:8080/store"));
  // Also shows that no refused link was noted and that the order of opening is kept.
  EXPECT_EQ(device.openedLinks(), (std::vector<std::string>{"https://example.org/faq?id=1&a=b",
                                                            "http://127.0.0.1:8080/store"}));
}

// Desktop entries as a desktop would hold them: two application folders (the user's first)
// and one program folder with an executable "diary" and a plain file "notes".
TEST(DesktopDevice, AnAppIsInstalledWhenItsEntryLaunchesAProgramOnThePath) {
  TempFolder dir;
  const fs::path user = dir.path() / "user/applications",
                 system = dir.path() / "system/applications";
  const fs::path bin = dir.path() / "bin";
  for (const auto& d : {user, system, bin}) fs::create_directories(d);
  auto write = [](const fs::path& file, const std::string& text) { std::ofstream(file) << text; };
  write(bin / "diary", "#!/bin/sh\n");
  // The execute permission is what sets "diary" apart from "notes", which lies in the same folder
  // without it.
  fs::permissions(bin / "diary", fs::perms::owner_all);
  write(bin / "notes", "not a program\n");
  const std::string entry = "[Desktop Entry]\nType=Application\nName=App\n";
  // Only the first word names the program; "--open %u" must not disturb the lookup.
  write(system / "com.quenwick.diary.desktop", entry + "Exec=diary --open %u\n");
  write(system / "com.quenwick.quoted.desktop",
        entry + "Exec=\"" + (bin / "diary").string() + "\" %f\n");
  write(system / "com.quenwick.notes.desktop", entry + "Exec=notes\n");
  // The same id stands in both folders. This entry alone would count as installed, but the user's
  // folder is listed first and its Hidden=true decides.
  write(system / "com.quenwick.gone.desktop", entry + "Exec=diary\n");
  write(user / "com.quenwick.gone.desktop",
        entry + "Exec=diary\nHidden=true\n");  // removed by the user
  write(system / "com.quenwick.link.desktop", "[Desktop Entry]\nType=Link\nURL=https://x.org/\n");
  // Exec would be found, but TryExec names a program that is not there, and that is enough to say
  // no.
  write(system / "com.quenwick.tryexec.desktop", entry + "TryExec=missing-tool\nExec=diary\n");
  write(system / "com.quenwick.other.desktop",
        "[Desktop Action x]\nExec=diary\n[Desktop Entry]\nType=Application\n");
  write(system / "com.quenwick.relative.desktop", entry + "Exec=./bin/diary\n");

  engine::DesktopDevice::Options options;
  options.dataFolder = dir.path();
  options.applicationDirs = {user, system};
  // Programs lie only in the last folder, so the search has to get past a folder that does not
  // exist and an empty element.
  options.searchPath = "/nonexistent::" + bin.string();
  engine::DesktopDevice device(options);
  const std::pair<const char*, bool> cases[] = {
      {"com.quenwick.diary", true},
      {"com.quenwick.quoted", true},
      {"com.quenwick.notes", false},     // not executable
      {"com.quenwick.gone", false},      // hidden by the user's entry
      {"com.quenwick.link", false},      // not an application
      {"com.quenwick.tryexec", false},   // its TryExec is missing
      {"com.quenwick.other", false},     // Exec only in an action
      {"com.quenwick.relative", false},  // a relative program path
      {"com.quenwick.absent", false},
      {"../system/applications/com.quenwick.diary", false},
      {"", false},
  };
  for (const auto& [id, installed] : cases) EXPECT_EQ(device.IsAppInstalled(id), installed) << id;
}

TEST(DesktopDevice, CopiesToTheClipboardItIsGiven) {
  TempFolder dir;
  engine::DesktopDevice::Options options;
  options.dataFolder = dir.path();
  // Declared before the device and so destroyed after it; the callback given to the device writes
  // into this list by reference.
  std::vector<std::string> system;
  options.clipboard = [&system](std::string_view text) {
    system.emplace_back(text);
    return true;
  };
  engine::DesktopDevice device(options);
  EXPECT_TRUE(device.CopyToClipboard("uid-1234"));
  EXPECT_EQ(system, (std::vector<std::string>{"uid-1234"}));
  // The device keeps the text itself as well as passing it to the callback.
  EXPECT_EQ(device.clipboardText(), "uid-1234");
}

TEST(LocalAccount, SignsInOnceAndKeepsTheSessionForTheNextLaunch) {
  TempFolder dir;
  engine::CloudUser user;
  {
    engine::LocalAccount account(dir.path(), "miri");
    EXPECT_FALSE(account.CurrentUser());
    auto signIn = account.SignIn({});
    // Signing in locally finishes within the call, so the result can be read without waiting.
    ASSERT_TRUE(signIn->Done());
    const auto& result = signIn->Result();
    ASSERT_EQ(result.status, engine::SignInResult::Status::Succeeded);
    EXPECT_EQ(result.account.email, "miri@localhost");
    // Signing in takes two steps: SignIn yields an account with an ID token, and exchanging that
    // token yields the user whose session is kept.
    auto exchange = account.SignInWithIdToken(result.account.idToken);
    ASSERT_TRUE(exchange->Result().user);
    user = *exchange->Result().user;
    // A token is good for one exchange only.
    EXPECT_TRUE(account.SignInWithIdToken(result.account.idToken)->Result().error);
    EXPECT_FALSE(account.SignInWithIdToken("made-up")->Result().user);
  }
  engine::LocalAccount later(dir.path(), "miri");
  // The two failed exchanges above did not cost the user the session.
  ASSERT_TRUE(later.CurrentUser());
  EXPECT_EQ(later.CurrentUser()->userId, user.userId);
  EXPECT_EQ(later.CurrentUser()->email, "miri@localhost");
  // The session file holds no token.
  std::string text = engine::ReadFile(dir.path() / "local_account.json").value_or("");
  // Searching for "oken" finds "token" and "idToken" alike, whatever the case of the T.
  EXPECT_EQ(text.find("oken"), std::string::npos);
  EXPECT_EQ(fs::status(dir.path() / "local_account.json").permissions() & fs::perms::all,
            kOwnerOnly);
}

TEST(DesktopPushService, HandsOutOneStableTokenPerInstallation) {
  TempFolder dir;
  engine::DesktopPushService first(dir.path());
  // Nothing is queued until Connect is called.
  EXPECT_TRUE(first.TakeEvents().empty());
  first.Connect();
  auto events = first.TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  ASSERT_EQ(events[0].kind, engine::PushEvent::Kind::Token);
  EXPECT_FALSE(events[0].token.empty());

  EXPECT_EQ(fs::status(dir.path() / "push_token").permissions() & fs::perms::all, kOwnerOnly);
  // A token file an older build left readable by all is made the owner's alone.
  fs::permissions(dir.path() / "push_token", fs::perms::group_read | fs::perms::others_read,
                  fs::perm_options::add);
  engine::DesktopPushService second(dir.path());
  // Connecting again must return the token from the file and also take back the read permissions
  // just added.
  second.Connect();
  auto again = second.TakeEvents();
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].token, events[0].token);
  EXPECT_EQ(fs::status(dir.path() / "push_token").permissions() & fs::perms::all, kOwnerOnly);
}

}  // namespace
