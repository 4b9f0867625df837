#pragma once

namespace server {

// The URL folders the server answers under.
inline constexpr const char* kApiBase = "/_API/velmora/";
inline constexpr const char* kAssetBase = "/starwick/admin/velmora/";
inline constexpr const char* kSisterApi = "/quenwick/api/get_freecoin.php";
inline constexpr const char* kSisterImages = "/quenwick/free_img/";
inline constexpr const char* kOfferwallApi = "/offerwall/api/";

// The one service this server speaks for.
inline constexpr const char* kService = "velmora";

}  // namespace server
