// The game's SVG art, drawn by the browser's own SVG renderer. Before the game
// starts, every picture under /assets/art in the bundle is decoded into an
// image; the game then asks for rasters at the sizes it draws them
// (engine/web/SvgPicture.cpp), which the browser renders from the vector shapes.
"use strict";

function MirefenArt() {
  this.images = [];
  this.byPath = new Map();
  this.canvas = document.createElement("canvas");
  this.context = null;
}

// Decodes every picture in the file system folder `dir`; calls done(error or null).
MirefenArt.prototype.decodeFolder = function (FS, dir, done) {
  const names = FS.readdir(dir).filter((name) => name.endsWith(".svg")).sort();
  let left = names.length;
  let failure = null;
  if (left === 0) return done(null);
  for (const name of names) {
    const path = dir + "/" + name;
    // A data address: Chromium decoded the art from these in half the time it took
    // from blob addresses, each of which it fetches as a file of its own.
    const url = "data:image/svg+xml;charset=utf-8," + encodeURIComponent(FS.readFile(path, { encoding: "utf8" }));
    const image = new Image();
    const finish = (error) => {
      if (error && !failure) failure = error;
      if (--left === 0) done(failure);
    };
    image.onload = () => {
      this.byPath.set(path, this.images.length);
      this.images.push(image);
      finish(null);
    };
    image.onerror = () => finish(path + " could not be decoded");
    image.src = url;
  }
};

// The index of the picture at `path`, or -1.
MirefenArt.prototype.open = function (path) {
  const found = this.byPath.get(path);
  return found === undefined ? -1 : found;
};

// Draws picture `index` scaled into width x height pixels and writes them at
// byte address `out` of the game's memory (`heap`) as premultiplied 0xAARRGGBB words.
MirefenArt.prototype.render = function (index, width, height, heap, out) {
  const image = this.images[index];
  if (!image) return false;
  if (this.canvas.width < width) this.canvas.width = width;
  if (this.canvas.height < height) this.canvas.height = height;
  if (!this.context) this.context = this.canvas.getContext("2d", { willReadFrequently: true });
  const ctx = this.context;
  ctx.clearRect(0, 0, width, height);
  ctx.drawImage(image, 0, 0, width, height);
  const rgba = ctx.getImageData(0, 0, width, height).data;
  const words = new Uint32Array(heap.buffer, out, width * height);
  for (let i = 0, p = 0; i < words.length; ++i, p += 4) {
    const a = rgba[p + 3];
    if (a === 0) {
      words[i] = 0;
      continue;
    }
    const r = (rgba[p] * a + 127) / 255 | 0;
    const g = (rgba[p + 1] * a + 127) / 255 | 0;
    const b = (rgba[p + 2] * a + 127) / 255 | 0;
    words[i] = ((a << 24) | (r << 16) | (g << 8) | b) >>> 0;
  }
  return true;
};
