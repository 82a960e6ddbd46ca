// SPDX-License-Identifier: MIT
// The real form when memory runs out inside a handler. This binary replaces the global
// operator new so that a test can make large allocations fail, as they do when the
// system has no memory left.
#include "formfixture.h"
#include "tedit.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

#include <cstdlib>
#include <limits>
#include <new>

namespace {
std::size_t largestAllocation = std::numeric_limits<std::size_t>::max();
}

void *operator new(std::size_t size)
{
    if (size > largestAllocation)
        throw std::bad_alloc();
    if (void *memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void *memory) noexcept
{
    std::free(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}

class TestFaults : public WidgetTest
{
    Q_OBJECT

private slots:
    void outOfMemoryInAHandlerIsShownAndTheProgramGoesOn();
};

void TestFaults::outOfMemoryInAHandlerIsShownAndTheProgramGoesOn()
{
    FormFixture fixture;
    QVERIFY(fixture.waitUntilActive());
    MessageBoxWatcher errorBoxes;

    const QString huge = QLatin1Char('a') + QString(29999, QLatin1Char('m'));
    QApplication::clipboard()->setText(huge);
    auto *edit = fixture.control<TEdit>("edText");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(fixture.stripText(), huge);

    // The tick's new text for the strip is what fails; Qt's own allocations stay small.
    largestAllocation = std::size_t(16) * 1024;
    fixture.tick();
    largestAllocation = std::numeric_limits<std::size_t>::max();

    QCOMPARE(errorBoxes.texts, QStringList{ QStringLiteral("Out of memory.") });
    // The strip stays as the failed handler left it, and the ticks go on.
    QCOMPARE(fixture.stripText(), huge);
    fixture.tick();
    QCOMPARE(fixture.stripText(), huge.right(1) + huge.chopped(1));

    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_X);
    QCOMPARE(fixture.stripText(), huge + QLatin1Char('x'));
}

QTEST_MAIN(TestFaults)
#include "tst_faults.moc"
