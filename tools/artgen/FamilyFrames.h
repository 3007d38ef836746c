#pragma once
// The families of mascot frames, one drawing function each; MascotFrames dispatches to them.
#include <cairo.h>

#include <string>

#include "Rig.h"

namespace artgen {

// Shadow and character: the usual way a frame is finished.
void Render(cairo_t* cr, const Pose& pose);
// Frame coordinates of the top of the head, for marks above it.
Vec AboveHead(const Pose& pose, double up = 40);

void DrawBlink(cairo_t* cr, int n);
void DrawLift(cairo_t* cr, int n);
void DrawTurn(cairo_t* cr, int n);
void DrawDisclose(cairo_t* cr, int n);
void DrawWordFrame(cairo_t* cr, const std::string& family, int n);
void DrawStoryFrame(cairo_t* cr, const std::string& family, int n);
void DrawSleep(cairo_t* cr, int n);
void DrawExplosion(cairo_t* cr, int n);
void DrawSway(cairo_t* cr, int n);
void DrawSpin(cairo_t* cr, int n);
void DrawDash(cairo_t* cr, int n);
void DrawBow(cairo_t* cr, int n);
void DrawProud(cairo_t* cr, int n);

}  // namespace artgen
