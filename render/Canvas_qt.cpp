// placeholder for the QImage canvas
