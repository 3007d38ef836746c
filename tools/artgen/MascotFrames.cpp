/*
 * Turns a family name into a drawing by exact string comparison, passing the frame number on
 * unchecked, and holds the two helpers that family drawings share for finishing a frame and
 * placing marks.
 */
#include "MascotFrames.h"

#include <stdexcept>

#include "FamilyFrames.h"
#include "Paint.h"

namespace artgen {

// The shadow goes first so that the character covers it.
void Render(cairo_t* cr, const Pose& pose) {
  DrawGroundShadow(cr, pose);
  DrawMobbit(cr, pose);
}

// `up` is subtracted before ToFrame, so it is converted together with the head position.
Vec AboveHead(const Pose& pose, double up) { return ToFrame(pose, {0, HeadTop(pose) - up}); }

void DrawMascotFrame(cairo_t* cr, const std::string& family, int n) {
  if (family == "目パチ") return DrawBlink(cr, n);
  if (family == "持ち上げ") return DrawLift(cr, n);
  if (family == "振り返り") return DrawTurn(cr, n);
  if (family == "開示") return DrawDisclose(cr, n);
  // One function serves these four, so it needs the name as well.
  if (family == "こくち" || family == "ペイント" || family == "酷血" || family == "酷恥") {
    return DrawStoryFrame(cr, family, n);
  }
  if (family == "おしらせ" || family == "つどえ" || family == "告知" || family == "迫る" ||
      family == "発売" || family == "来る" || family == "SALL" || family == "NEWS" ||
      family == "EVENT" || family == "ツイート" || family == "つぶやき") {
    return DrawWordFrame(cr, family, n);
  }
  if (family == "すやすや") return DrawSleep(cr, n);
  if (family == "爆発") return DrawExplosion(cr, n);
  if (family == "ゆらゆら") return DrawSway(cr, n);
  if (family == "くるくる") return DrawSpin(cr, n);
  if (family == "ダァーッ") return DrawDash(cr, n);
  if (family == "敬礼") return DrawBow(cr, n);
  if (family == "えっへん") return DrawProud(cr, n);
  throw std::invalid_argument("no drawing for family " + family);
}

}  // namespace artgen
