#include "app/picking/picking_tools_menu.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>

#include "app/library/library_tools_menu.h"
#include "app/ports/text.h"
#include "app/form/resources.h"
#include "app/picking/filter_window.h"
#include "app/ports/command_host.h"
#include "app/picking/plan_window.h"
#include "app/tickets/ticket_window.h"
#include "app/picking/wheel_window.h"
#include "core/texts.h"
#include "engine/prizes.h"

namespace dlt::gui {

ShippedWheels shippedWheels() {
    initResources();
    QFile file(QStringLiteral(":/wheels.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return readShippedWheels(file.readAll().toStdString());
}

namespace {

template <typename Window> void bringUp(Window* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

PickingTools::PickingTools(CommandHost& window) : QObject(&window.hostWindow()), window_(window) {
    setObjectName(QStringLiteral("PickingTools"));
}

PickingTools::~PickingTools() {
    // The tool windows are top-level; they go with the main window.
    delete filter_;
    delete plan_;
    delete wheel_;
}

FilterWindow* PickingTools::filterWindow() const {
    return filter_;
}

PlanWindow* PickingTools::planWindow() const {
    return plan_;
}

WheelWindow* PickingTools::wheelWindow() const {
    return wheel_;
}

void PickingTools::ticketsAdded() {
    if (auto* library = window_.hostWindow().findChild<LibraryTools*>();
        library && library->ticketWindow())
        library->ticketWindow()->reloadBook();
}

void PickingTools::openFilterWindow() {
    // 重号 and 容错 follow the library as it is now.
    const std::vector<DrawRecord> draws = window_.historyStore().drawsNewestFirst();
    if (filter_) {
        filter_->setDraws(draws);
    } else {
        filter_ = new FilterWindow(window_.messages(), window_.historyDirectory(), draws);
        connect(filter_, &FilterWindow::ticketsAdded, this, &PickingTools::ticketsAdded);
    }
    bringUp(filter_.data());
}

void PickingTools::openPlanWindow() {
    // An empty library (or an issue before the known rules) is taken as
    // today's rules.
    const PrizeRules rules = prizeRulesFor(window_.historyStore().newestDraw().issue);
    if (plan_)
        plan_->setRules(rules);
    else
        plan_ = new PlanWindow(rules);
    bringUp(plan_.data());
}

void PickingTools::openWheelWindow() {
    if (!wheel_) {
        wheel_ = new WheelWindow(window_.messages(), window_.historyDirectory(), shippedWheels());
        connect(wheel_, &WheelWindow::ticketsAdded, this, &PickingTools::ticketsAdded);
    }
    bringUp(wheel_.data());
}

PickingTools* addPickingToolsMenu(CommandHost& window) {
    auto* tools = new PickingTools(window);
    QMenu* menu = window.hostWindow().menuBar()->addMenu(fromUtf8(text::pickingToolsMenu));
    menu->setObjectName(fromUtf8(text::pickingToolsMenu));
    auto add = [&](std::string_view caption, void (PickingTools::*command)()) {
        QAction* action = menu->addAction(fromUtf8(caption));
        action->setObjectName(fromUtf8(caption));
        QObject::connect(action, &QAction::triggered, tools, command);
    };
    add(text::filterWindowName, &PickingTools::openFilterWindow);
    add(text::planWindowName, &PickingTools::openPlanWindow);
    add(text::wheelWindowName, &PickingTools::openWheelWindow);
    return tools;
}

} // namespace dlt::gui
