// notice_hooks.cpp -- forwarding to the notice hooks, with the answers of an unshown notice.
#include "game/notice_hooks.h"

namespace {
NoticeHooks g_notices = {};
}

// The table is copied by value, so the caller's struct need not outlive the call, and later
// changes to it have no effect until it is installed again.
void SetNoticeHooks(const NoticeHooks* hooks) { g_notices = hooks ? *hooks : NoticeHooks{}; }
NoticeHooks* GetNoticeHooks() { return &g_notices; }

int ShowFallDialog(int party, int autoClose) {
  return g_notices.showFallDialog ? g_notices.showFallDialog(party, autoClose) : 0;
}
int ShowRuinDialog(int nation) { return g_notices.showRuinDialog ? g_notices.showRuinDialog(nation) : 0; }
int Occuption(const SiteRecord* site, int siteIndex) {
  return g_notices.showOccupation ? g_notices.showOccupation(site, siteIndex) : 0;
}
int Surrender(int acceptor, int surrendering) {
  return g_notices.surrender ? g_notices.surrender(acceptor, surrendering) : 0;
}
int ShowSurrenderRecommendation(int nation) {
  // Unlike the other wrappers the default is 1, so an unfilled hook reads as a confirmed notice,
  // not a cancelled one.
  return g_notices.showSurrenderRecommendation ? g_notices.showSurrenderRecommendation(nation) : 1;
}
