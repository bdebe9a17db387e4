// File > Save, Make Del Bat and Salvage in the main window.
#pragma once

#include <QObject>

namespace kestrow::ui::test {

// Declares tests as private slots, which Qt Test runs in the order given, calling `init()` before
// each test and each data row.
class ListOutputTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void save_offers_the_page_name_and_writes_the_page_shown_after_the_dialog();
    void save_writes_the_bytes_of_a_name_that_is_not_utf8();
    void cancel_writes_nothing();
    void delete_batch_remembers_its_name_and_keeps_the_ng_list();
    void delete_batch_of_a_relative_folder_names_absolute_paths();
    // Fills the rows for the slot below, which Qt Test finds by name: each row there is a separate
    // run with its own window.
    void delete_batch_failures_show_their_text_and_keep_the_ng_list_data();
    void delete_batch_failures_show_their_text_and_keep_the_ng_list();
    void delete_batch_during_a_check_writes_the_lines_present_and_the_check_goes_on();
    void salvage_asks_for_a_folder_and_writes_a_folder_per_ng_archive();
    void salvage_leaves_the_window_answering_and_a_close_stops_it();
};

}  // namespace kestrow::ui::test
