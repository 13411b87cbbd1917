/*
 * Pricing fixture helpers: click presses the named button child, and cell reads a grid item's
 * text, which must already exist at that row and column.
 */
#pragma once

#include "PricingTestSupport.h"
#include "WindowTestSupport.h"

#include <QAbstractButton>
#include <QTableWidget>
#include <QTest>

namespace rvh {

// The pricing workstation for the pricing windows.
class PricingWindowTest : public PricingTest {
protected:
    static void click(QWidget& window, const char* name)
    {
        QTest::mouseClick(child<QAbstractButton>(window, name), Qt::LeftButton);
    }
    static QString cell(QTableWidget* grid, int row, int column) { return grid->item(row, column)->text(); }
};

}  // namespace rvh
