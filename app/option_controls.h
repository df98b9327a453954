// The option controls' state and handlers, kept apart from any panel that shows them.
#pragma once

#include "platform/component.h"

// A check box: its state, and the click handler that runs whenever the state changes (by
// the user or by the program).
class TCheckBox : public TComponent {
 public:
  explicit TCheckBox(TComponent* AOwner = nullptr, bool Checked = false)
      : TComponent(AOwner), FChecked(Checked) {}

  bool Checked() const { return FChecked; }
  void SetChecked(bool Value) {
    if (Value == FChecked) return;
    FChecked = Value;
    if (OnClick) OnClick(this);
  }

  TNotifyEvent OnClick;

 private:
  bool FChecked;
};

// A number field without limits: its value, and the change handler that runs whenever the
// value changes.
class TSpinEdit : public TComponent {
 public:
  explicit TSpinEdit(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

  int Value() const { return FValue; }
  void SetValue(int Value) {
    if (Value == FValue) return;
    FValue = Value;
    if (OnChange) OnChange(this);
  }

  TNotifyEvent OnChange;

 private:
  int FValue = 0;
};

// A track bar: a position between Min and Max, and the change handler that runs whenever
// the position changes. A position outside the range is moved to its nearer end.
class TTrackBar : public TComponent {
 public:
  TTrackBar(TComponent* AOwner, int Min, int Max, int Position)
      : TComponent(AOwner), FMin(Min), FMax(Max), FPosition(Position) {}

  int Min() const { return FMin; }
  int Max() const { return FMax; }
  int Position() const { return FPosition; }
  void SetPosition(int Value) {
    Value = Value < FMin ? FMin : Value > FMax ? FMax : Value;
    if (Value == FPosition) return;
    FPosition = Value;
    if (OnChange) OnChange(this);
  }

  TNotifyEvent OnChange;

 private:
  int FMin, FMax;
  int FPosition;
};
