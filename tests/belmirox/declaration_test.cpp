// Whole transit declarations (being written).
