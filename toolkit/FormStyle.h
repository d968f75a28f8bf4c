#pragma once
// The classic, unthemed look for the toolkit's controls.

class QStyle;
class QWidget;

// The shared "Windows" style, created once and owned by the application.
QStyle* ClassicStyle();

// Gives the widget the classic look unless the whole application already has it.
void UseClassicLook(QWidget& widget);
