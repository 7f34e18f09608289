/* Preloaded into a program under test: Allegro finds no keyboard driver for X, so
 * install_keyboard fails on its own while the display works. The library looks its X drivers
 * up in this exported table; an empty one, its end marker alone, takes its place. */
typedef struct {
    int id;
    void* driver;
    int autodetect;
} voce_driver;

voce_driver _xwin_keyboard_driver_list[] = {{0, 0, 0}};
