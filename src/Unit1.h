#pragma once
// The main window and its two calculations.
//
// How the pieces fit:
// - Unit1.ui is the form definition: every control with its object name,
//   geometry, texts, list items and tab order. The build turns it into
//   ui_Unit1.h (qt_wrap_ui in src/CMakeLists.txt) with Ui::TForm1, whose
//   members (Edit4, ComboBox21, cxGrid1 ...) TForm1 inherits, so
//   Form1->Edit4 is the control itself.
// - TForm1 wires four handlers: FormShow (first showing: fills the friend
//   grid), Button2Click -> cal, Button1Click and PageControl1Change ->
//   calfriends. Every handler runs inside Application->Guard(), so anything
//   unexpected that leaves one ends up in the error box too
//   (platform/Application.h) and the program goes on; calculated() follows
//   each one.
// - cal and calfriends are free procedures that reach the controls through
//   the global Form1. They gather the texts of the form's inputs and the
//   grid's cells, hand them to the core (front_core/calculation.h, over the
//   rules library) with the platform's FormatSettings, write the texts it
//   returns into the outputs and the value column, and show the error it
//   reports, if any, in the error box after the outputs it reached. The core
//   says which input or record stopped the run and the tip for it; once the
//   box closes, the window points there (platform/ErrorMark.h,
//   GridView::markCell). Every number is converted and computed inside the
//   rules, from texts to texts; the window holds no rule of its own.
// - The friend grid (cxGrid1) shows cxGrid1TableView1, whose DataController
//   is the only store of the friend circle (grid/GridView.h).
// - The form's description (front_core/form.h, through form/FormFields.h)
//   lists the inputs, the results and a bond record's cells once; cal,
//   calfriends and the session read the controls through it.
// - The program's SessionKeeper (SessionKeeper.h) saves the inputs and the
//   circle on calculated() and at quit, and restores them on firstShown().

#include <QWidget>

#include <array>
#include <cstddef>

#include "form/FormFields.h"
#include "grid/GridView.h"
#include "ui_Unit1.h"

class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);

    // The grid's columns and its model (owned by cxGrid1).
    GridColumns *cxGrid1TableView1 = nullptr;
    GridColumn *cxGrid1TableView1Column1 = nullptr;
    GridColumn *cxGrid1TableView1Column2 = nullptr;
    GridColumn *cxGrid1TableView1Column3 = nullptr;
    GridColumn *cxGrid1TableView1Column4 = nullptr;

    void FormShow();
    void Button1Click();
    void PageControl1Change();
    void Button2Click();

    // The control of formfields::kInputs[n] and of formfields::kOutputs[n].
    QWidget *InputControl(std::size_t n) const { return inputs_.at(n); }
    QWidget *OutputControl(std::size_t n) const { return outputs_.at(n); }

signals:
    // Once, right after FormShow: a saved session goes over the designed
    // initial state here.
    void firstShown();
    // After every calculation, complete or stopped by an error (and after
    // its error box).
    void calculated();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyPlatformLook();
    bool shown_ = false;
    std::array<QWidget *, formfields::kInputs.size()> inputs_{};
    std::array<QWidget *, formfields::kOutputs.size()> outputs_{};
};

extern TForm1 *Form1;

void cal();
void calfriends();
