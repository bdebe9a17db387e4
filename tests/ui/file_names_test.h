// Paths that are not valid UTF-8 and masks as typed, through the main window.
#pragma once

#include <QObject>

namespace kestrow::ui::test {

class FileNamesTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void display_text_is_decoded_as_utf8();
    void folder_named_in_shift_jis_is_checked_byte_for_byte();
    void chooser_gives_the_bytes_of_a_shift_jis_folder();
    void typed_mask_is_the_one_the_scan_gets_data();
    void typed_mask_is_the_one_the_scan_gets();
};

}  // namespace kestrow::ui::test
