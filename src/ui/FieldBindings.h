#pragma once

// One table per window that ties each widget to a member of the record the window
// edits, so that showing the record and reading it back are written once:
//
//   m_fields.bind(txtDescription, &clsCategory::Description)
//           .bind(txtRentalPrice, &clsCategory::RentalPrice);
//   m_fields.show(m_category);   ...   m_fields.read(edited);
//
// A member reached through accessors binds with a getter and a setter instead.

#include "FleetForms.h"
#include "Money.h"
#include "ctlNumericEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace rvh {

// How a widget shows and gives back a value of one type.
template <class Widget, class Value>
struct BoundField;

template <>
struct BoundField<QLineEdit, QString> {
    static void put(QLineEdit* w, const QString& v) { w->setText(v); }
    static QString take(const QLineEdit* w) { return w->text(); }
};
template <>
struct BoundField<QPlainTextEdit, QString> {
    static void put(QPlainTextEdit* w, const QString& v) { w->setPlainText(v); }
    static QString take(const QPlainTextEdit* w) { return w->toPlainText(); }
};
template <>
struct BoundField<QCheckBox, bool> {
    static void put(QCheckBox* w, bool v) { w->setChecked(v); }
    static bool take(const QCheckBox* w) { return w->isChecked(); }
};
template <>
struct BoundField<QDateEdit, QDate> {
    static void put(QDateEdit* w, const QDate& v) { w->setDate(v); }
    static QDate take(const QDateEdit* w) { return w->date(); }
};
template <>
struct BoundField<QSpinBox, int> {
    static void put(QSpinBox* w, int v) { w->setValue(v); }
    static int take(const QSpinBox* w) { return w->value(); }
};
template <>
struct BoundField<ctlNumericEdit, Money> {
    static void put(ctlNumericEdit* w, Money v) { w->setMoney(v); }
    static Money take(const ctlNumericEdit* w) { return w->money(); }
};
template <>
struct BoundField<ctlNumericEdit, int> {
    static void put(ctlNumericEdit* w, int v) { w->setWhole(v); }
    static int take(const ctlNumericEdit* w) { return w->whole(); }
};
template <>
struct BoundField<ctlNumericEdit, double> {
    static void put(ctlNumericEdit* w, double v) { w->setDecimal(v); }
    static double take(const ctlNumericEdit* w) { return w->decimal(); }
};

template <class Record>
class FieldBindings {
public:
    // The most general entry: how the record is shown, and how it is read back.
    FieldBindings& add(std::function<void(const Record&)> show, std::function<void(Record&)> read)
    {
        m_fields.push_back({std::move(show), std::move(read)});
        return *this;
    }

    // A widget for a member, or for what a getter gives and a setter takes.
    template <class Widget, class Value>
    FieldBindings& bind(Widget* widget, Value Record::*member)
    {
        return bind(
            widget, [member](const Record& r) { return r.*member; },
            [member](Record& r, const Value& v) { r.*member = v; });
    }
    template <class Widget, class Get, class Set>
    FieldBindings& bind(Widget* widget, Get get, Set set)
    {
        using Value = std::decay_t<std::invoke_result_t<Get, const Record&>>;
        return add([widget, get](const Record& r) { BoundField<Widget, Value>::put(widget, get(r)); },
                   [widget, set](Record& r) { set(r, BoundField<Widget, Value>::take(widget)); });
    }

    // A combo box whose entries carry the member's value as their data; a value not
    // listed is added as it stands, so that saving keeps it.
    template <class Value>
    FieldBindings& bindData(QComboBox* combo, Value Record::*member)
    {
        return add([combo, member](const Record& r) { selectData(combo, QVariant::fromValue(r.*member)); },
                   [combo, member](Record& r) { r.*member = combo->currentData().template value<Value>(); });
    }
    // A combo box of plain texts.
    FieldBindings& bindText(QComboBox* combo, QString Record::*member)
    {
        return add([combo, member](const Record& r) { selectText(combo, r.*member); },
                   [combo, member](Record& r) { r.*member = combo->currentText(); });
    }

    void show(const Record& record) const
    {
        for (const Field& f : m_fields)
            f.show(record);
    }
    void read(Record& record) const
    {
        for (const Field& f : m_fields)
            f.read(record);
    }

private:
    struct Field {
        std::function<void(const Record&)> show;
        std::function<void(Record&)> read;
    };
    std::vector<Field> m_fields;
};

}  // namespace rvh
