#pragma once
// The accessible name of a control that shows a value. A screen reader hears
// "<role>: <value>" ("Call status: No Call in Progress"), the role alone while
// nothing is shown, and the value alone for a control without a role.
#include <QString>

class QWidget;

// The value is taken as a caption: "&" marks an access key, "&&" is a "&".
QString CaptionValueName(const QString& role, const QString& value);

// Names the control. Qt announces every setAccessibleName as a change, so an
// unchanged name is left alone and nothing is heard twice.
void SetValueName(QWidget* widget, const QString& role, const QString& value);
