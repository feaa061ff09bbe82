// SPDX-FileCopyrightText: 2026 The Sorimba developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "AccessibleControls.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "Announcements.h"
#include "BridgeGuard.h"
#include "InterfaceLanguage.h"
#include "Texts.h"

bool BlockedByModal(const QWidget* widget) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || widget == nullptr) return false;
    // The modal window itself and any window opened over it take input.
    for (const QWidget* window = widget->window(); window != nullptr;
         window = window->parentWidget()) {
        if (window == modal) return false;
    }
    return true;
}

namespace {

// What every control offers an assistive tool, and the one rule that holds for all of them: the
// control of a window a modal window blocks does nothing it is asked to do, as it does nothing
// when the pointer presses it.
class TControl : public QAccessibleWidget {
public:
    TControl(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    void doAction(const QString& name) final {
        if (TakesInput()) DoAction(name);
    }

protected:
    virtual void DoAction(const QString& name) { QAccessibleWidget::doAction(name); }
    QAccessible::State ControlState() const {
        QAccessible::State state = QAccessibleWidget::state();
        if (AimHoldsAccessibleFocus()) state.focused = false;
        return state;
    }
    // False too for a control whose window is being destroyed.
    bool TakesInput() const { return isValid() && !BlockedByModal(widget()); }
};

QString WithoutMnemonics(QString caption) {
    // "&&" stands for one ampersand; a single one marks the next letter.
    for (qsizetype at = caption.indexOf(u'&'); at >= 0 && at < caption.size();
         at = caption.indexOf(u'&', at + 1)) {
        caption.remove(at, 1);
    }
    return caption;
}

// Push buttons, check boxes and radio buttons.
class TButtonControl : public TControl {
public:
    explicit TButtonControl(QAbstractButton* button) : TControl(button, QAccessible::Button) {}

    QAccessible::Role role() const override {
        if (!Button()->isCheckable()) return QAccessible::Button;
        return Button()->autoExclusive() ? QAccessible::RadioButton : QAccessible::CheckBox;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return WithoutMnemonics(Button()->text());
        }
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty()) {
            return PlaceInGroup();
        }
        return QAccessibleWidget::text(t);
    }

    // A radio item is labelled by what labels its group, as 問題表示数 does the counts: the
    // toolkit's bridge has no relation for a member of a group, so the group's label is the
    // item's as well.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        auto found = QAccessibleWidget::relations(match);
        auto* box = qobject_cast<QGroupBox*>(widget()->parentWidget());
        if (box == nullptr || role() != QAccessible::RadioButton || !(match & QAccessible::Label)) {
            return found;
        }
        if (QAccessibleInterface* group = QAccessible::queryAccessibleInterface(box)) {
            for (const auto& relation : group->relations(QAccessible::Label)) {
                found.append(relation);
            }
        }
        return found;
    }

    QAccessible::State state() const override {
        QAccessible::State state = ControlState();
        state.checkable = Button()->isCheckable();
        state.checked = Button()->isChecked();
        state.pressed = Button()->isDown();
        return state;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled())
            names << (Button()->isCheckable() ? toggleAction() : pressAction());
        return names + QAccessibleWidget::actionNames();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    void DoAction(const QString& name) override {
        if (!widget()->isEnabled()) return;
        if (name == pressAction()) {
            Button()->animateClick();
        } else if (name == toggleAction()) {
            Button()->toggle();
        } else {
            TControl::DoAction(name);
        }
    }

private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }

    // "2 of 10" for the second of ten radio items: a screen reader finds an item's place in its
    // group from a member relation the bridge cannot express, and speaks the description instead.
    QString PlaceInGroup() const {
        const QButtonGroup* group = Button()->group();
        if (group == nullptr || role() != QAccessible::RadioButton) return {};
        const QList<QAbstractButton*> items = group->buttons();
        const qsizetype place = items.indexOf(Button());
        if (place < 0) return {};
        return QString::fromUtf8(InLanguage(LanguageText::PlaceInGroup, InterfaceLanguage.English))
            .arg(place + 1)
            .arg(items.size());
    }
};

// A line edit the program only writes into, as the result box: its text can be read, not
// changed, from outside.
class TReadOnlyText : public TControl, public QAccessibleTextInterface {
public:
    explicit TReadOnlyText(QLineEdit* edit) : TControl(edit, QAccessible::EditableText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Edit()->text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text, const QString&) override {}

    QAccessible::State state() const override {
        QAccessible::State state = ControlState();
        state.readOnly = true;
        state.selectableText = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The box selects its number when the focus enters, as every line edit does; nothing can
    // be done with the selection, and told of it a screen reader says "selected" and reads the
    // number short of its last digit. The number is told whole, unselected.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int) override {}

    QString text(int start, int end) const override {
        const QString all = Edit()->text();
        start = std::clamp(start, 0, static_cast<int>(all.size()));
        end = end < 0 ? static_cast<int>(all.size()) : std::clamp(end, start, int(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }

    // The text is one number: a word, a sentence, a line and a paragraph all at once.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        const int count = characterCount();
        *start = *end = -1;
        if (offset < 0 || offset > count) return {};
        if (boundary == QAccessible::CharBoundary) {
            if (offset == count) return {};
            *start = offset;
            *end = offset + 1;
        } else {
            *start = 0;
            *end = count;
        }
        return text(*start, *end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        *start = *end = -1;
        if (boundary != QAccessible::CharBoundary || offset <= 0 || offset > characterCount()) {
            return {};
        }
        return textAtOffset(offset - 1, boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        *start = *end = -1;
        if (boundary != QAccessible::CharBoundary || offset < 0 || offset >= characterCount() - 1) {
            return {};
        }
        return textAtOffset(offset + 1, boundary, start, end);
    }

    QRect characterRect(int offset) const override {
        if (offset < 0 || offset >= characterCount() || !Edit()->isVisible()) return {};
        const QFontMetrics metrics(Edit()->font());
        const QString all = Edit()->text();
        // The box draws its text from the left, two pixels inside its frame, centred upright.
        const QRect inside = Edit()->contentsRect().marginsRemoved(Edit()->textMargins());
        const QRect box(inside.left() + 2 + metrics.horizontalAdvance(all.left(offset)),
                        inside.top() + (inside.height() - metrics.height()) / 2,
                        metrics.horizontalAdvance(all.at(offset)), metrics.height());
        return box.translated(Edit()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        if (offset < 0 || offset > *end) *start = *end = -1;
        return {};
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
};

// The main window's scroll area: what it shows, and its scroll bars while they show. Asked for a
// child that is no longer there, as a screen reader holding on to an older tree does, it
// answers with nothing.
class TScrollArea : public TControl {
public:
    explicit TScrollArea(QAbstractScrollArea* area) : TControl(area, QAccessible::Client) {}

    bool isValid() const override { return TControl::isValid() && Area()->viewport() != nullptr; }

    int childCount() const override { return static_cast<int>(Parts().size()); }
    QAccessibleInterface* child(int index) const override {
        const QWidgetList parts = Parts();
        if (index < 0 || index >= parts.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(parts.at(index));
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr || child->object() == nullptr) return -1;
        return static_cast<int>(Parts().indexOf(qobject_cast<QWidget*>(child->object())));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        if (!Area()->isVisible()) return nullptr;
        for (QWidget* part : Parts()) {
            if (QRect(part->mapToGlobal(QPoint(0, 0)), part->size()).contains(x, y)) {
                return QAccessible::queryAccessibleInterface(part);
            }
        }
        return nullptr;
    }

private:
    QAbstractScrollArea* Area() const { return static_cast<QAbstractScrollArea*>(widget()); }

    QWidgetList Parts() const {
        QWidgetList parts;
        if (QWidget* viewport = Area()->viewport()) parts << viewport;
        for (QScrollBar* bar : {Area()->horizontalScrollBar(), Area()->verticalScrollBar()}) {
            if (bar != nullptr && bar->isVisible() && bar->parentWidget() != nullptr) {
                parts << bar->parentWidget();
            }
        }
        if (QWidget* corner = Area()->cornerWidget(); corner != nullptr && corner->isVisible()) {
            parts << corner;
        }
        return parts;
    }
};

class TScrollBarControl : public TControl, public QAccessibleValueInterface {
public:
    explicit TScrollBarControl(QScrollBar* bar) : TControl(bar, QAccessible::ScrollBar) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return QString::number(Bar()->value());
        return QAccessibleWidget::text(t);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return Bar()->value(); }
    // Any number may come over the bus: one out of the bar's range moves it to the nearer end,
    // one that is not a number leaves it.
    void setCurrentValue(const QVariant& value) override {
        bool number = false;
        const double asked = value.toDouble(&number);
        if (!TakesInput() || !number || std::isnan(asked)) return;
        const double within = std::clamp(asked, double(Bar()->minimum()), double(Bar()->maximum()));
        Bar()->setValue(static_cast<int>(std::lround(within)));
    }
    QVariant maximumValue() const override { return Bar()->maximum(); }
    QVariant minimumValue() const override { return Bar()->minimum(); }
    QVariant minimumStepSize() const override { return Bar()->singleStep(); }

private:
    QScrollBar* Bar() const { return static_cast<QScrollBar*>(widget()); }
};

QAccessibleInterface* ControlFactory(const QString& className, QObject* object) {
    // Asked at the object's own class only, which comes first: a control of a class with an
    // interface of its own, as the board has, is never reached here.
    if (object == nullptr || !object->isWidgetType() ||
        className != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(object)) return new TButtonControl(button);
    if (auto* edit = qobject_cast<QLineEdit*>(object); edit != nullptr && edit->isReadOnly()) {
        return new TReadOnlyText(edit);
    }
    if (auto* area = qobject_cast<QScrollArea*>(object)) return new TScrollArea(area);
    if (auto* bar = qobject_cast<QScrollBar*>(object)) return new TScrollBarControl(bar);
    return nullptr;
}

}  // namespace

void InstallAccessibleControls() {
    // Installing them twice does nothing.
    QAccessible::installFactory(ControlFactory);
    InstallAnnouncements();
    InstallBridgeGuard();
    static const bool LanguageFollowed = [] {
        // The application's locale is the only language Qt's bridge tells a screen reader (it
        // knows none of single objects): told it, the reader can pick a voice that reads
        // 再スタート as a word. Nothing the program shows or writes reads the default locale.
        InterfaceLanguage.Listen([](int32_t english) {
            QLocale::setDefault(english == 1 ? QLocale(QLocale::English, QLocale::UnitedStates)
                                             : QLocale(QLocale::Japanese, QLocale::Japan));
        });
        return true;
    }();
    (void)LanguageFollowed;
}
