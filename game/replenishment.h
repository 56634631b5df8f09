// replenishment.h -- rebuilding the strength of parties stowed in a replenishing site: how many
// planes a party gets, what they cost, the funds limit, who decides and how a network game
// keeps every machine alike.
//
// Design notes.
// 1. Planes n = 10 - strength, at most the weapon's replenishment count (WeaponRecord byte 27);
//    cost = price (the u16 at byte 51) x n, without the factor 10 and the market rate of
//    production. When the funds are below the cost, n drops until price x n fits; none fitting
//    buys nothing.
// 2. The person who plays the party's nation decides, on the machine where that person plays
//    (the replenishment dialog); a computer nation is replenished at once on every machine. In a
//    network game the owner's machine applies its answer and relays what it bought
//    (RelayReplenishment); every other machine buys nothing for a person's nation by itself and
//    applies the relayed answer (ApplyNetReplenishment) when it arrives, so a refusal on the
//    owner's machine is a refusal everywhere and all machines stay byte-identical.
// 3. The pass of a machine where the owner does not play records what it offered each party
//    in that turn (the planes the dialog would have shown). The host holds an answer to that
//    offer: only a party offered in this turn, once, at most the planes offered. A network game
//    is never saved, so the record lives in this machine's memory only and is forgotten when
//    the machine goes back to a local game.
#pragma once

#include "game/game_records.h"

// What the dialog shows (not saved, not sent).
struct ReplenshRequest {
  u8 party;          // unit index
  s32 funds;         // the nation's funds; for the dialog, the funds left after the purchase
  u16 strengthBefore;
  u16 planes;        // planes to add
  s32 cost;
};

enum { kReplenishOk = 1 };  // IDOK

// 1 when phase 2 offers the party a replenishment: a used party stowed in a replenishing site
// (flag 0x20), its weapon replenishable (supply flags 0x02 or 0x04), on a hex its nation owns,
// with strength below 10.
int CanBeReplenished(int party);
// Works out the purchase for a party: 1 with the request filled (planes may be 0 when the weapon
// replenishes nothing), 0 when nothing can be bought (a free slot, strength 10 or more, funds
// too low for one plane). request->funds holds the funds before the purchase.
int CalcReplenishment(int party, ReplenshRequest* request);
// The replenishment of one party (phase 2): IDOK (1) when planes were added (or a purchase of 0
// planes was accepted), 0 otherwise.
int Replensh(int party);
// A purchase relayed from the machine of the party's owner: checked against the rules (a party of
// the current nation, from its replenishment phase on, played by a person at another machine,
// stowed in a replenishing site, at most the planes the rules allow and the funds pay for) and
// applied. 1 applied, 0 refused.
int ApplyNetReplenishment(int party, int planes);

// The planes this machine's pass offered the party in the current turn for its owner at another
// machine to decide (design note 3), or -1 when it offered none this turn.
int GetReplenishmentOffer(int party);
// 1 when an answer to this turn's offer for the party was taken (TakeReplenishmentOffer).
int IsReplenishmentOfferTaken(int party);
// Marks this turn's offer for the party as answered; nothing without an offer.
void TakeReplenishmentOffer(int party);
// Forgets every offer (the start of a new network game).
void ForgetReplenishmentOffers();
