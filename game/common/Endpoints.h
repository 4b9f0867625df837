#pragma once
// Where the game's servers are and what it links to. Every base ends in "/".
#include <cstddef>
#include <string>

namespace game {

struct Settings {
  std::string apiBase;            // the game API; its path is "/_API/velmora/"
  std::string fallbackAssetBase;  // the asset/admin host; its path is "/starwick/admin/velmora/"
  std::string sisterBase;  // the sister service's host; "quenwick/api/..." and "quenwick/free_img/"
  std::string storePage;   // the game's store entry, opened by the update box
  std::string faqLink;     // the notice board's FAQ page
  std::string lang;        // a content language to start in as if chosen, never stored; empty: none
  std::string webClientId = "velmora-desktop";  // lets the identity provider issue an ID token
  double requestTimeoutSeconds = 30;            // game API and image requests
  // A bundle download that has not advanced by 60 KiB in 30 s (a dripping peer) fails as a
  // dropped connection does, and takes the same way to a retry.
  long bundleLowSpeedBytes = 2048;    // a bundle download fails when slower than this
  long bundleLowSpeedSeconds = 30;    // ... many bytes a second for this long
  double bundleTimeoutSeconds = 600;  // a whole bundle download, connect to last byte
  // The largest reply each kind of request takes; a bigger one fails while it arrives.
  size_t maxApiReplyBytes = size_t{4} << 20;  // game API, probes, the sister service
  size_t maxImageBytes = size_t{16} << 20;    // pictures
  size_t maxBundleBytes = size_t{256} << 20;  // asset bundles
  double introSeconds = 3;                    // length of the intro clip
};

// Settings for a reference server at root (e.g. "http://127.0.0.1:8080/"): every base on it.
Settings SettingsForServer(std::string root);

}  // namespace game
