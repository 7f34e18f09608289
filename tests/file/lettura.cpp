#include "lettura.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gif_lib.h>
#include <png.h>

#include <cstring>
#include <string>

namespace lettura {

supporto::Immagine leggi_png(const std::string& percorso) {
    supporto::Immagine im;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, percorso.c_str()) == 0) return im;
    png.format = PNG_FORMAT_RGB;
    // The size macro works from png.format, so the format must be set first. With three bytes a
    // pixel and unpadded rows, a 4 by 2 picture takes 24 bytes.
    std::vector<unsigned char> dati(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, dati.data(), 0, nullptr) == 0) return im;
    // Set only after decoding succeeds, so a failed read still returns an empty picture.
    im.larghezza = static_cast<int>(png.width);
    im.altezza = static_cast<int>(png.height);
    for (std::size_t i = 0; i + 2 < dati.size(); i += 3)
        im.pixel.push_back((static_cast<supporto::rgb>(dati[i]) << 16) | (dati[i + 1] << 8) | dati[i + 2]);
    return im;
}

namespace {

bool estensione_ripetizione(const SavedImage& s) {
    for (int e = 0; e < s.ExtensionBlockCount; e++) {
        const ExtensionBlock& b = s.ExtensionBlocks[e];
        // The length check keeps the comparison inside the block. The loop count is not looked at:
        // the extension's presence alone counts as repeating.
        if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount >= 11 &&
            std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
            return true;
    }
    return false;
}

}  // namespace

film leggi_gif(const std::string& percorso, bool solo_ultimo) {
    film f;
    int errore = 0;
    GifFileType* gif = DGifOpenFileName(percorso.c_str(), &errore);
    if (gif == nullptr) return f;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &errore);
        return f;
    }
    supporto::Immagine schermo;
    schermo.larghezza = gif->SWidth;
    schermo.altezza = gif->SHeight;
    schermo.pixel.assign(static_cast<std::size_t>(gif->SWidth * gif->SHeight), 0);
    for (int i = 0; i < gif->ImageCount; i++) {
        const SavedImage& s = gif->SavedImages[i];
        f.ripete = f.ripete || estensione_ripetizione(s);
        GraphicsControlBlock gcb = {DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gif, i, &gcb);
        const ColorMapObject* mappa = s.ImageDesc.ColorMap != nullptr ? s.ImageDesc.ColorMap : gif->SColorMap;
        const GifImageDesc& d = s.ImageDesc;
        for (int r = 0; r < d.Height; r++) {
            for (int c = 0; c < d.Width; c++) {
                int indice = s.RasterBits[r * d.Width + c];
                if (indice == gcb.TransparentColor) continue;
                const GifColorType& colore = mappa->Colors[indice];
                schermo.pixel[static_cast<std::size_t>((d.Top + r) * schermo.larghezza + d.Left + c)] =
                    (static_cast<supporto::rgb>(colore.Red) << 16) | (colore.Green << 8) | colore.Blue;
            }
        }
        bool tieni = !solo_ultimo || i == gif->ImageCount - 1;
        f.fotogrammi.push_back({tieni ? schermo : supporto::Immagine{}, gcb.DelayTime});
        // Every frame of these films keeps what it drew: a film that asks otherwise is not read.
        if (gcb.DisposalMode != DISPOSE_DO_NOT && gcb.DisposalMode != DISPOSAL_UNSPECIFIED) {
            DGifCloseFile(gif, &errore);
            return film{};
        }
    }
    f.letto = true;
    DGifCloseFile(gif, &errore);
    return f;
}

// Each top-level window of the display looked at every 20 ms, by a connection of its own.
bool attendi_titolo(const std::string& parte, double secondi) {
    double limite = supporto::adesso() + secondi;
    while (supporto::adesso() < limite) {
        // A fresh connection each round means a server that is not up yet is simply tried again.
        Display* d = XOpenDisplay(nullptr);
        bool trovato = false;
        Window radice = 0, padre = 0, *figli = nullptr;
        unsigned n = 0;
        if (d != nullptr && XQueryTree(d, DefaultRootWindow(d), &radice, &padre, &figli, &n) != 0) {
            for (unsigned i = 0; i < n && !trovato; i++) {
                char* nome = nullptr;
                if (XFetchName(d, figli[i], &nome) != 0 && nome != nullptr) {
                    trovato = std::string(nome).find(parte) != std::string::npos;
                    XFree(nome);
                }
            }
            if (figli != nullptr) XFree(figli);
        }
        if (d != nullptr) XCloseDisplay(d);
        if (trovato) return true;
        supporto::dormi(0.02);
    }
    return false;
}

bool segna_area_di_lavoro(const std::vector<long>& area) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return false;
    std::vector<long> valori = area;
    XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_WORKAREA", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(valori.data()),
                    static_cast<int>(valori.size()));
    XSync(d, False);
    XCloseDisplay(d);
    return true;
}

}  // namespace lettura
