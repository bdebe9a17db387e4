// The application title, the error handler and the dialogs a person answers.
#pragma once

#include <QObject>

namespace kestrow::ui::test {

// Each private slot is a test that Qt Test finds through the meta-object, with init() run before
// every test and data row. A slot ending in _data fills the table of rows for the slot of the same
// name without that ending.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void application_title_data();
    void application_title();
    void error_leaving_an_event_handler_is_shown_and_the_program_goes_on();
    void message_box_closes_with_enter_and_esc_data();
    void message_box_closes_with_enter_and_esc();
    void message_box_is_centred_plain_and_shows_the_arrow();
    void message_box_wraps_at_half_the_screen_width();
    void error_box_has_stop_icon_and_one_ok();
    void folder_chooser_returns_the_chosen_folder_and_keeps_the_current_folder();
    void folder_chooser_cancel_returns_nothing();
    void save_dialog_offers_the_name_adds_the_suffix_and_never_asks();
};

}  // namespace kestrow::ui::test
