/*
 * Tests how the editor draws calculated lines. A helper reads the drawn character format at the
 * first occurrence of a text on a line, and each test compares it with the colours, bold and
 * italic flags of the active skin in AppOptions. Other tests switch skins, zoom with synthetic
 * Ctrl+wheel events and measure line spacing from the document layout. Each test starts a window
 * from the WindowTest fixture and waits until it is idle before reading formats, since colouring
 * follows the calculation.
 */
#include "core/settings/skin.h"
#include "panels/skin_colors.h"
#include "support_window.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>

namespace {

using LookTest = WindowTest;

// The look of the first character of a text on a line, as drawn.
TVCharLook lookOf(InputEditor& editor, int line, const QString& text) {
    const QTextBlock block = editor.document()->findBlockByNumber(line);
    // indexOf finds only the first match, so callers pick texts whose first occurrence is the part
    // they mean: "2" on "x = 2 * rate" is the literal, not part of a later name.
    const int at = int(block.text().indexOf(text));
    EXPECT_GE(at, 0) << text.toStdString() << " not in " << block.text().toStdString();
    // The absolute document position is the block's start plus the offset within the line.
    return ReadCharFormat(*editor.document(), block.position() + at, QColor());
}

TEST_F(LookTest, LinesAreColouredByTheirKindFromTheSkin) {
    // useUnits=1 lets "kg" on the last line be read as a unit, which it needs to get the exprUnit
    // colour.
    loadOptions({"[misc]", "useUnits=1"});
    startWithLines({"rate = 2", "x = 2 * rate", "~1 * 2", "sum", "// note", "3 kg + 1"});
    ASSERT_TRUE(waitUntilIdle());
    const TAppSkin& s = AppOptions.Skin;
    EXPECT_EQ(lookOf(editor(), 1, "x").color, toQColor(s.variable));
    EXPECT_EQ(lookOf(editor(), 1, "=").color, toQColor(s.normalOp));
    EXPECT_EQ(lookOf(editor(), 1, "rate").color, toQColor(s.variable));
    EXPECT_EQ(lookOf(editor(), 1, "2").color, toQColor(s.plainText));
    EXPECT_EQ(lookOf(editor(), 5, "kg").color, toQColor(s.exprUnit));
    EXPECT_EQ(lookOf(editor(), 2, "~1").color, toQColor(s.variable));
    EXPECT_EQ(lookOf(editor(), 4, "note").color, toQColor(s.comment));
    EXPECT_TRUE(lookOf(editor(), 4, "note").italic);
    const TVCharLook total = lookOf(editor(), 3, "sum");
    EXPECT_EQ(total.color, toQColor(s.funcId));
    EXPECT_TRUE(total.bold);
    const TVCharLook result = lookOf(editor(), 3, "= ");
    EXPECT_EQ(result.color, toQColor(s.resValue));
    EXPECT_TRUE(result.bold);
}

// Only lines whose row changed are coloured again, yet a changed name or a
// changed row above still reaches the lines that depend on it.
TEST_F(LookTest, EditsRecolourTheLinesThatDependOnThem) {
    startWithLines({"rate = 2", "rate * 3", "", "5", "6"});
    ASSERT_TRUE(waitUntilIdle());
    const TAppSkin& s = AppOptions.Skin;
    EXPECT_EQ(lookOf(editor(), 1, "rate").color, toQColor(s.variable));
    caretToEndOfLine(0);
    QTextCursor c = editor().textCursor();
    c.movePosition(QTextCursor::StartOfBlock);
    c.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 4);
    c.insertText("cost");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_NE(lookOf(editor(), 1, "rate").color, toQColor(s.variable))
        << "rate is no longer declared";
    EXPECT_EQ(lookOf(editor(), 0, "cost").color, toQColor(s.variable));

    // A subtotal below an empty line: the failed "rate * 3" is outside its
    // block.
    c.movePosition(QTextCursor::Down);
    c.movePosition(QTextCursor::Down);
    c.movePosition(QTextCursor::Down);
    c.movePosition(QTextCursor::StartOfBlock);
    c.insertText("subtotal + ");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(lookOf(editor(), 3, "subtotal").bold) << "the edited line took its new row";
}

TEST_F(LookTest, AnotherSkinRecoloursTheLines) {
    startWithLines({"x = 2"});
    ASSERT_TRUE(waitUntilIdle());
    SelectSkin(QStringLiteral("Light"));
    // ApplySkinAndFonts is called after SelectSkin so the new skin reaches the editor, the status
    // panel and the lines; the checks then read the new AppOptions.Skin values.
    window->ApplySkinAndFonts(false);
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(lookOf(editor(), 0, "x").color, toQColor(AppOptions.Skin.variable));
    EXPECT_EQ(editor().palette().color(QPalette::Base), toQColor(AppOptions.Skin.appBackground));
    EXPECT_EQ(part("pStatus")->palette().color(QPalette::Window),
              toQColor(AppOptions.Skin.appBackground));
    // Message boxes, file dialogs and menus take the skin's colours too.
    for (const char* skin : {"Dark", "Light"}) {
        SelectSkin(QString::fromLatin1(skin));
        window->ApplySkinAndFonts(false);
        // The box is parented to the window, so each pass checks the palette it gets after the
        // skin switch, for Dark and then Light.
        QMessageBox box(QMessageBox::Question, "Vexal", "Sure?", QMessageBox::Yes, window.get());
        EXPECT_EQ(box.palette().color(QPalette::Window), toQColor(AppOptions.Skin.appBackground))
            << skin;
        EXPECT_EQ(box.palette().color(QPalette::WindowText), toQColor(AppOptions.Skin.appFont))
            << skin;
    }
}

void wheel(QWidget* target, int delta) {
    // An angle delta of 120 is one standard wheel notch; Control held makes the wheel zoom. The
    // positions are just points inside the viewport.
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    // sendEvent delivers at once, so the zoom is already changed when wheel returns.
    QApplication::sendEvent(target, &event);
}

TEST_F(LookTest, CtrlWheelZoomStopsAtOneHundredPercent) {
    loadOptions({"[misc]", "zoom=90"});
    startWithLines({"1"});
    EXPECT_EQ(editor().zoomNumerator(), 58); // round(90 * 0.63 + 1)
    // One notch from 90 stops at 100 instead of passing it; the next notch from 100 moves on to
    // 115.
    wheel(editor().viewport(), 120);
    EXPECT_EQ(AppOptions.Zoom, 100);
    // The same formula at 100 gives round(100 * 0.63 + 1) = 64.
    EXPECT_EQ(editor().zoomNumerator(), 64);
    // The status label shows the new percentage right after the change.
    EXPECT_EQ(part<ClickLabel>("lbRowCol")->text(), " 100 % ");
    wheel(editor().viewport(), 120);
    EXPECT_EQ(AppOptions.Zoom, 115);
    window->SetEditorZoom(50);
    EXPECT_EQ(editor().zoomNumerator(), 32);
}

TEST_F(LookTest, LineSpacingSetsTheLinePitch) {
    startWithLines({"1", "2"});
    const auto pitch = [this] {
        return editor()
            .document()
            ->documentLayout()
            ->blockBoundingRect(editor().document()->firstBlock())
            .height();
    };
    window->SetLineSpacing(0);
    // Spacing 0 gives the single pitch the other settings are measured against; 2 must double it
    // within one pixel.
    const qreal single = pitch();
    window->SetLineSpacing(2);
    EXPECT_NEAR(pitch(), 2 * single, 1);
    window->SetLineSpacing(600); // 30 pt
    // The 30 points are turned into pixels by logicalDpiY / 72, so at 96 dpi the pitch must be 40
    // pixels.
    EXPECT_NEAR(pitch(), 30 * editor().logicalDpiY() / 72.0, 1);
}

} // namespace
