/*
 * Construction saves the application's look and replaces it, and destruction puts it back, so a
 * QApplication must exist for the whole life of the object.
 */
#pragma once
// A desktop in dark mode as Qt shows it: the Fusion style with a dark palette, set for the
// whole application while a DarkDesktop lives. For the pictures and tests of dark screens.

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

inline QPalette darkPalette() {
    const QColor window(0x35, 0x35, 0x35);
    const QColor text(0xdc, 0xdc, 0xdc);
    QPalette dark;
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::ToolTipBase, window);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Link, QColor(0x6c, 0xb4, 0xff));
    dark.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    // A colour set without a group applies to all groups, so the disabled greys must come after
    // the general colours or be overwritten by them.
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    return dark;
}

class DarkDesktop {
public:
    // The style is kept by name because setStyle deletes the style object it replaces. The palette
    // is set after the style, here and in the destructor, since changing the style can reset the
    // palette.
    DarkDesktop() : palette_(QApplication::palette()), style_(QApplication::style()->name()) {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(darkPalette());
    }
    ~DarkDesktop() {
        QApplication::setStyle(QStyleFactory::create(style_));
        QApplication::setPalette(palette_);
    }
    // A copy would restore the old look a second time, possibly too early.
    DarkDesktop(const DarkDesktop&) = delete;
    DarkDesktop& operator=(const DarkDesktop&) = delete;

private:
    QPalette palette_;
    QString style_;
};
