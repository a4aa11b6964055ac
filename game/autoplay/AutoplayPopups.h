#pragma once

#include <string>
#include <vector>

class UIPopupLevelUp;
class UIPopupManagerGame;

// Answers the run's popups for the autoplay driver: an ability choice takes the offer that comes
// first in a fixed order of abilities, a revive is taken while the profile can pay for it (else the
// offer is declined and the run ends), and the results are closed as soon as their gate opens.
// One answer per frame at most, so every popup's own show and hide handlers run in between.
class AutoplayPopups {
 public:
  // What was answered so far.
  struct Counts {
    int abilities = 0;
    int revives = 0;   // revives asked for (an online one is paid by "revive")
    int declined = 0;  // revive offers closed because the profile could not pay
    int results = 0;   // results popups closed
  };

  // The abilities by preference, asset names; an offer not listed ranks after them, by name.
  static const std::vector<std::string>& Order();
  // The index of the preferred offer among `names` (-1 when empty).
  static int Choose(const std::vector<std::string>& names);

  // Answers the popup on top of the run canvas, if any; true when it acted.
  bool Answer();
  const Counts& counts() const { return counts_; }
  // The names of the abilities taken, in order.
  const std::vector<std::string>& taken() const { return taken_; }

 private:
  bool AnswerChoice(UIPopupManagerGame& popups);
  bool TakeAbility(UIPopupLevelUp& choice);
  bool AnswerRevive(UIPopupManagerGame& popups);
  bool AnswerResults(UIPopupManagerGame& popups);

  Counts counts_;
  std::vector<std::string> taken_;
};
