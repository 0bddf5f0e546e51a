/*
 * Registers the curve settings as reflected fields; the flight itself is not computed here.
 */
#include "ui/facade/ui_curve_path.h"

#include "reflect/builder.h"

VUSK_CLASS(VUSK::UI::UICurvePath, engine::Component) {
  type.constructor<>();
  type.field("pathCurve", &Self::pathCurve);
  type.field("sampleNum", &Self::sampleNum);
  type.field("duration", &Self::duration);
  type.field("ease", &Self::ease);
  type.field("scaleCurve", &Self::scaleCurve);
}
