// notice_hooks.h -- the small notices the rules open during play: a crash for lack of fuel, a
// nation's ruin, an occupation, the surrender offer and the surrender demand.
//
// The Win32 side fills the hooks (SetNoticeHooks). Unfilled, nothing is shown and each returns
// what its notice returns when it cannot be shown: 0, and a surrender offer counts as refused.
// The rules decide whether a notice is shown at all; the hooks only show it. The label-breach
// and market-price notices live in game/dialog_hooks.h with the other play dialogs.
#pragma once

struct SiteRecord;

struct NoticeHooks {
  int (*showFallDialog)(int party, int autoClose);  // "燃料切れで墜落しました。"; 0
  int (*showRuinDialog)(int nation);                 // "…は、滅亡しました。"; 0
  int (*showOccupation)(const SiteRecord* site, int siteIndex);  // the site before the capture; 0
  int (*surrender)(int acceptor, int surrendering);  // 1 (IDOK) accepted, 0 refused
  int (*showSurrenderRecommendation)(int nation);    // the demand to surrender; IDOK
};

// Installs the hooks; entries left null keep their defaults. Null restores all defaults.
void SetNoticeHooks(const NoticeHooks* hooks);
NoticeHooks* GetNoticeHooks();

int ShowFallDialog(int party, int autoClose);
int ShowRuinDialog(int nation);
int Occuption(const SiteRecord* site, int siteIndex);
// 1 when the surrender is accepted; headless 0 (refused).
int Surrender(int acceptor, int surrendering);
// Headless 1 (IDOK).
int ShowSurrenderRecommendation(int nation);
