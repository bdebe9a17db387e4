/*
 * Presents one engine result list to Qt views, reading lines on demand and tracking only how many
 * rows have been announced. As an observer of the lists, the model queues one sync() for a run of
 * appends and brackets a clear with a model reset. The lists must outlive the model, whose
 * destructor unregisters from them.
 */
#include "ui/result_list_model.h"

#include <QString>
#include <algorithm>
#include <climits>

#include "ui/display_text.h"

namespace kestrow::ui {

ResultListModel::ResultListModel(engine::ResultLists& lists, engine::ListId list, QObject* parent)
    : QAbstractListModel(parent), lists_(lists), list_(list) {
    lists_.add_observer(this);
    sync();
}

ResultListModel::~ResultListModel() {
    lists_.remove_observer(this);
}

int ResultListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_;
}

QModelIndex ResultListModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || column != 0 || row < 0 || row >= shown_) return {};
    return createIndex(row, 0);
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
    // The tool tip shows the whole line where the view has to shorten it.
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || !index.isValid() ||
        index.row() >= shown_) {
        return {};
    }
    const std::string& line = lists_.line(list_, static_cast<std::size_t>(index.row()));
    return display_text(line);
}

void ResultListModel::sync() {
    sync_posted_ = false;
    // A view addresses rows with int: lines beyond that stay in the list but are not shown.
    const int total = static_cast<int>(std::min<std::size_t>(lists_.size(list_), INT_MAX));
    if (total <= shown_) return;
    // With 3 rows shown and 5 lines in the list, rows 3 to 4 are inserted.
    beginInsertRows({}, shown_, total - 1);
    shown_ = total;
    endInsertRows();
}

void ResultListModel::appended(engine::ListId list, std::size_t /*index*/) {
    if (list != list_ || sync_posted_ || held_) return;
    sync_posted_ = true;
    QMetaObject::invokeMethod(this, &ResultListModel::sync, Qt::QueuedConnection);
}

void ResultListModel::about_to_clear(engine::ListId list) {
    if (list == list_) beginResetModel();
}

void ResultListModel::cleared(engine::ListId list) {
    if (list != list_) return;
    // A sync() queued before the clear stays valid: it counts from zero and picks up lines
    // appended since.
    shown_ = 0;
    endResetModel();
}

}  // namespace kestrow::ui
