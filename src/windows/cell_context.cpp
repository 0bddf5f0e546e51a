/*
 * Registers the shared cell context with the reflection layer, constructor included, so that a
 * context can be created and its selection and callbacks reached by their member names.
 */
#include "windows/cell_context.h"

#include "reflect/builder.h"

VUSK_CLASS(CellContext, reflect::Object) {
  type.constructor<>();
  type.field("SelectedIndex", &Self::SelectedIndex);
  type.field("OnCellClicked", &Self::OnCellClicked);
  type.field("OnCellUpdateContent", &Self::OnCellUpdateContent);
  type.field("OnUnLockPlayBegin", &Self::OnUnLockPlayBegin);
  type.field("OnUnLockPlayFinish", &Self::OnUnLockPlayFinish);
  type.field("OnMysteryPlayBegin", &Self::OnMysteryPlayBegin);
  type.field("OnMysteryPlayFinish", &Self::OnMysteryPlayFinish);
  type.field("OnPlayMysteryBG", &Self::OnPlayMysteryBG);
}
