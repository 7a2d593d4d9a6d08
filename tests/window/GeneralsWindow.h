#pragma once
// The window with its generals, as the program starts it: for the tests of
// the 武将对比 page and what it opens.

#include "WindowTest.h"

#include "generals/Generals.h"
#include "generals/GeneralsPage.h"
#include "generals/SessionKeeper.h"

struct GeneralsWindow {
    TForm1 *form = nullptr;
    SessionKeeper *keeper = nullptr;
    GeneralsPage *page = nullptr;
    Generals *generals() const { return keeper->generals(); }
};

// The window as the program starts it, over `folder`.
inline GeneralsWindow startGeneralsWindow(const QString &folder)
{
    delete Form1;
    Form1 = nullptr;
    GeneralsWindow run;
    run.form = new TForm1();
    run.keeper = new SessionKeeper(run.form, folder, false);
    run.page = new GeneralsPage(run.form, run.keeper);
    showActive(run.form);
    settle();
    return run;
}
