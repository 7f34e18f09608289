/* Preloaded into a program under test: X refuses the image that Allegro's window draws into
 * (no shared-memory extension, and XCreateImage gives nothing), so set_gfx_mode fails on its
 * own after the display and the keyboard have started. */
typedef int Bool;

Bool XShmQueryExtension(void* display) {
    (void)display;
    return 0;
}

void* XCreateImage(void) { return 0; }
