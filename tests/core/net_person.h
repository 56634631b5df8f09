// net_person.h -- a scripted person at one machine of a network game: seeded, it plays its own
// nation through the entry points the windows call (the map view's clicks, right press and
// unit popup through display/map_view_input.h, the command window's buttons, the tool panel's
// end button, the production dialog's steps, the label table's placing) and answers the
// dialogs the rules open (the battle forecast, the boarding choice, the replenishment),
// choosing among what the rules allow at that moment.
//
// It acts on what its screen shows, as a person does: in its own nation's action or production
// phase, until it has pressed the end button there. Whether some machine is busy it learns from
// its clicks: the wait dialog comes up, and it tries again later; every click is checked for
// what it did (a click while some machine is busy shows the wait dialog and nothing else).
// Every order it starts it finishes (confirmed, taken back or closed by a command) before it
// ends the phase, as a person does before pressing the end button.
#pragma once

#include <cstdint>
#include <random>
#include <string>

// The person at the unit popup the map view just opened: clicks the item of `unit` (a carrier's
// own entry in its submenu for a carrier), or dismisses the menu when none shows it (kNoIndex
// does); the view is handed the chosen unit once the menus have gone (ChooseMapPopupUnit).
void ClickUnitInPopup(int unit);

// What the persons did, for the checks that the play covered each kind of action.
struct PersonCounts {
  int selections = 0;
  int moves = 0;         // walks to another hex
  int confirmed = 0;     // a move completed by a click on its destination
  int takenBack = 0;     // a walk undone by the cancel command
  int battles = 0;       // forecasts accepted
  int battlesCalledOff = 0;
  int boarded = 0;       // load orders completed
  int unloaded = 0;      // a party taken out of a carrier or site and moved
  int stowed = 0;
  int merged = 0;
  int transformed = 0;
  int produced = 0;      // units created through the production dialog
  int productionsCancelled = 0;
  int replenished = 0;   // replenishment dialogs confirmed
  int replenishRefused = 0;
  int labelsPlaced = 0;  // unit, terrain and site labels put on a party or hex (a placed row moved too)
  int labelsCleared = 0;
  int victoryLabelsPlaced = 0;  // its nation's victory-condition label put on a unit or building
  int phasesEnded = 0;
  int waited = 0;      // clicks that brought up the wait dialog (some machine was busy)
  // Clicks that did other than the wait dialog asks: acted while some machine was busy, or
  // showed the dialog while nobody was. Always 0 when the map view guards its clicks.
  int clicksAmiss = 0;
  void Add(const PersonCounts& o);
  std::string Describe() const;
};

class ScriptedPerson {
 public:
  ScriptedPerson() = default;
  void Seed(uint32_t seed) { rng_.seed(seed); }
  // A held person does nothing: the test acts at that machine itself.
  void Hold(int on) { held_ = on; }
  // A person who never places its nation's victory-condition label (a game with victory labels).
  void ForgetVictoryLabel(int on) { forgetsVictoryLabel_ = on; }
  // One step, when this machine's person may act now: an order from selection to its end, a
  // label, or the end of the phase; in the production phase the productions and then the end.
  // Returns 1 when it did something.
  int Act();
  // A click between its steps, while another machine works: on its nation's first party on the
  // map in its action phase, or its first site in its production phase, with no order under
  // way and its end not pressed; checked as every click (Click). It draws no chance, so the
  // person's choices stay the same.
  void ClickMeanwhile();
  // The dialogs' answers (the dialog hooks of this machine call them).
  int AnswerForecast();
  int ChooseCarrier();
  int AnswerReplenishment();
  // The window's part of its clicks (display/map_view_input.h): the item it chooses from the
  // unit popup, the production dialog it goes through, and the wait dialog it notices.
  void ChooseFromPopup();
  void RunProductionDialog();
  void SeeWaitDialog() { sawWait_ = 1; }
  PersonCounts counts;

 private:
  int Chance(int percent);
  int Pick(int count);
  int Click(int x, int y);
  void TakeBack();
  void DoOrder();
  void FinishOrder();
  void DoLabel();
  void PlaceVictoryLabel();
  int DoProduction();
  void EndPhase();
  std::mt19937 rng_;
  int held_ = 0;
  int forgetsVictoryLabel_ = 0;
  int position_ = -1;     // turn, nation, phase the counters below are for
  int endPressed_ = 0;    // it pressed the end button at that position
  int sawWait_ = 0;       // its click brought up the wait dialog
  int ordersThisPhase_ = 0;
  int producedThisPhase_ = 0;
  int wanted_ = 255;      // the party its click on a hex of several units means to select (255 none)
};
