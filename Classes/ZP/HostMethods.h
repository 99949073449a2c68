#pragma once
// Every static method of the host activity the app calls: its name and the JNI signature
// of the ZP_JniManage member that calls it (which looks that signature up). A new host
// call starts here; the desktop host's test checks each against the real AppActivity.

struct HostMethod {
    const char* name;
    const char* signature;
};

namespace HostMethods {

// The back key on a play screen with no panel open: the host decides what follows.
inline constexpr HostMethod keyBackClick{"KeyBackClick", "()V"};
// The host may show its start-up advertisement; loading does not wait for it.
inline constexpr HostMethod showEnterAd{"showEnterAd", "()V"};
// The host may show an interstitial advertisement, at the end of each start menu build.
inline constexpr HostMethod showInterstitialGame{"ShowInterstitialGame", "()V"};
// Returns the count on the gift badge; 0 hides the gift button.
inline constexpr HostMethod getGiftNum{"getGiftNum", "()I"};
// The host shows the maker's other apps.
inline constexpr HostMethod linkVelmoraApps{"LinkVelmoraApps", "()V"};
// The host starts capturing a new recording into its save folder.
inline constexpr HostMethod startRecord{"startRecord", "()V"};
// The host stops capturing and closes the recording's file.
inline constexpr HostMethod stopRecord{"stopRecord", "()V"};
// The host stops the playback of a recording, if one plays.
inline constexpr HostMethod stopMusic{"stopMusic", "()V"};
// The host opens the app's rating page.
inline constexpr HostMethod rateForUs{"RateForUS", "()V"};
// Returns the recordings folder, an absolute path ending in "/".
inline constexpr HostMethod getSavePath{"getSavePath", "()Ljava/lang/String;"};
// Takes a recording's file name (no folder); the host loads and plays it.
inline constexpr HostMethod initPlayerWithFile{"initPlayerWithFile", "(Ljava/lang/String;)V"};
// Takes a recording's file name (no folder); the host offers it to share.
inline constexpr HostMethod shareRecord{"shareRecord", "(Ljava/lang/String;)V"};
// Takes a recording's file name (no folder); returns its length in seconds.
inline constexpr HostMethod getRecordTime{"getRecordTime", "(Ljava/lang/String;)D"};

inline constexpr HostMethod all[] = {
    keyBackClick, showEnterAd, showInterstitialGame, getGiftNum,         linkVelmoraApps, startRecord,  stopRecord,
    stopMusic,    rateForUs,   getSavePath,          initPlayerWithFile, shareRecord,     getRecordTime};

}  // namespace HostMethods
