// A window that is destroyed hears nothing more from the objects that outlive
// it (the application, the screens): their signals reach handlers that use
// the window's members, which are gone once its own destructor has run, while
// QWidget's destructor, after it, still deactivates the window and moves the
// focus (the application tells that through focusChanged).

#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <optional>

#include "TestWindows.h"
#include "app/Windows.h"
#include "hydrographs/HydrographWindow.h"
#include "ui/AppWindows.h"
#include "widgets/LumoDataGrid4.h"

using namespace quillon;
using quillon::testing::ProgramWindows;

namespace {

// A child of the window: QWidget's destructor deletes it, after the window's
// own destructor has run and before QObject's drops the connections. It
// notes the window when any signal of the application or of a screen still
// reaches the window then.
class Probe : public QObject {
public:
    Probe(QWidget* window, QStringList& heard)
        : QObject(window), m_window(window), m_name(window->metaObject()->className()), m_heard(heard)
    {
    }
    ~Probe() override
    {
        bool connected = QObject::disconnect(qApp, nullptr, m_window, nullptr);
        for (QScreen* screen : QGuiApplication::screens())
            connected = QObject::disconnect(screen, nullptr, m_window, nullptr) || connected;
        if (connected) m_heard << m_name;
    }

private:
    QObject* m_window;
    QString m_name;
    QStringList& m_heard;
};

}  // namespace

TEST(WindowDestruction, NoWindowIsConnectedToTheApplicationOrAScreenWhileItIsDestroyed)
{
    QStringList heard;
    {
        std::optional<ProgramWindows> program(std::in_place);
        for (QWidget* window : AllWindows()) new Probe(window, heard);
        program.reset();
    }
    EXPECT_TRUE(heard.isEmpty()) << heard.join(", ").toStdString();
}

// The hydrograph window shown, its node grid holding the focus: destroying it
// runs no handler of its own (a handler would read the grids and entry boxes
// already gone; AddressSanitizer and UBSan report it in scripts/test --sanitize).
TEST(WindowDestruction, TheHydrographWindowGoesWithTheFocusInItsNodeGrid)
{
    QStringList heard;
    {
        std::optional<ProgramWindows> program(std::in_place);
        frmExtract->show();
        frmExtract->activateWindow();
        frmExtract->dgDataNodes->setVisible(true);
        frmExtract->dgDataNodes->setFocus();
        QApplication::processEvents();
        new Probe(frmExtract, heard);
        program.reset();
    }
    EXPECT_TRUE(heard.isEmpty()) << heard.join(", ").toStdString();
}
