// regression
