#!/usr/bin/env python3
"""A local HTTP server for the tests of stream addresses, on 127.0.0.1 and free ports.

  akis_sunucusu.py MP3

Prints one line "KAPI <port> SESSIZ <port>" once it listens, then serves until killed:
  /dosya.mp3        the MP3 with its length (and byte ranges): a file at an address
  /radyo            an endless ICY stream of the MP3 at its rate (64 kb/s): with
                    "Icy-MetaData: 1" it sends icy-metaint 8000 and a StreamTitle that changes
                    every 2 s between the titles of BASLIKLAR; icy-name "Deneme Radyosu"
  /kopan            the same stream (titles too), but the first connection is closed after
                    about 2 s of sound; the later ones stream on
  /sayac/<yol>      how many connections <yol> had, as text
  /liste.m3u, /liste.pls, /hls.m3u8   lists pointing at /radyo (and at local paths)
The second port (SESSIZ) accepts connections and never answers.
"""
import socket
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

BASLIKLAR = ["Birinci Sanatçı - İlk Şarkı", "İkinci Sanatçı - Öteki Şarkı"]
METAINT = 8000
HIZ = 8000  # bytes a second, 64 kb/s
sayac = {}
kilit = threading.Lock()
veri = open(sys.argv[1], "rb").read()


def meta_blogu(baslik):
    icerik = ("StreamTitle='%s';StreamUrl='';" % baslik).encode("utf-8")
    n = (len(icerik) + 15) // 16
    return bytes([n]) + icerik.ljust(n * 16, b"\0")


class Isleyici(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *a):
        pass

    def do_GET(self):
        yol = self.path.split("?")[0]
        with kilit:
            sayac[yol] = sayac.get(yol, 0) + 1
            no = sayac[yol]
        try:
            if yol == "/dosya.mp3":
                self.dosya()
            elif yol in ("/radyo", "/kopan"):
                self.akis(kes=yol == "/kopan" and no == 1)
            elif yol.startswith("/sayac/"):
                with kilit:
                    n = sayac.get(yol[len("/sayac"):], 0)
                self.metin(str(n), "text/plain")
            elif yol == "/liste.m3u":
                self.metin("#EXTM3U\n#EXTINF:-1,Radyo M3U\nradyo\n/etc/hostname\n"
                           "file:///etc/hostname\n", "audio/x-mpegurl")
            elif yol == "/liste.pls":
                adres = "http://127.0.0.1:%d/radyo" % self.server.server_port
                self.metin("[playlist]\nFile1=%s\nTitle1=Radyo PLS\nFile2=/etc/hostname\n"
                           "NumberOfEntries=2\nVersion=2\n" % adres, "audio/x-scpls")
            elif yol == "/hls.m3u8":
                self.metin("#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nparca0.ts\n",
                           "application/vnd.apple.mpegurl")
            else:
                self.send_error(404)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def metin(self, icerik, tur):
        b = icerik.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", tur)
        self.send_header("Content-Length", str(len(b)))
        self.end_headers()
        self.wfile.write(b)

    def dosya(self):
        bas, son = 0, len(veri) - 1
        aralik = self.headers.get("Range")
        if aralik and aralik.startswith("bytes="):
            a, _, b = aralik[6:].partition("-")
            bas = int(a or 0)
            son = int(b) if b else son
        if bas >= len(veri):
            self.send_response(416)
            self.end_headers()
            return
        self.send_response(206 if aralik else 200)
        self.send_header("Content-Type", "audio/mpeg")
        self.send_header("Accept-Ranges", "bytes")
        self.send_header("Content-Length", str(son - bas + 1))
        if aralik:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (bas, son, len(veri)))
        self.end_headers()
        self.wfile.write(veri[bas:son + 1])

    def akis(self, kes):
        icy = self.headers.get("Icy-MetaData") == "1"
        self.send_response(200)
        self.send_header("Content-Type", "audio/mpeg")
        self.send_header("icy-name", "Deneme Radyosu")
        if icy:
            self.send_header("icy-metaint", str(METAINT))
        self.end_headers()
        basla = time.monotonic()
        gonderilen = 0
        konum = 0
        while True:
            # Two seconds at once, then at the stream's rate.
            hedef = 2 * HIZ + (time.monotonic() - basla) * HIZ
            if gonderilen >= hedef:
                time.sleep(0.05)
                continue
            if kes and gonderilen >= 4 * HIZ:
                self.wfile.flush()
                self.connection.shutdown(socket.SHUT_RDWR)
                return
            parca = veri[konum:konum + METAINT]
            if len(parca) < METAINT:
                parca += veri[:METAINT - len(parca)]
            konum = (konum + METAINT) % len(veri)
            self.wfile.write(parca)
            if icy:
                baslik = BASLIKLAR[int((time.monotonic() - basla) / 2) % len(BASLIKLAR)]
                self.wfile.write(meta_blogu(baslik))
            gonderilen += len(parca)


def sessiz(dinleyici):
    tutulan = []
    while True:
        b, _ = dinleyici.accept()
        tutulan.append(b)


def main():
    sunucu = ThreadingHTTPServer(("127.0.0.1", 0), Isleyici)
    sunucu.daemon_threads = True
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(16)
    threading.Thread(target=sessiz, args=(s,), daemon=True).start()
    print("KAPI %d SESSIZ %d" % (sunucu.server_port, s.getsockname()[1]), flush=True)
    sunucu.serve_forever()


main()
