/*
 * Writes the two labels of a stage marker; the zero-based chapter index 0 reads "CHAPTER" over
 * "1".
 */
#include "game/ui/menu/UIStageInfo.h"

#include <string>

void UIStageInfo::Setup(int chapterIndex, int stageNumber) {
  if (stage) stage->set_text(std::to_string(stageNumber));
  if (chapter) chapter->set_text("CHAPTER\n" + std::to_string(chapterIndex + 1));
}
