-- An order line without a colours field (a line shorter than the colours'
-- position) stores its colours as empty text, as it does its type: the
-- procedure took the colours without COALESCE and stored NULL.

DELIMITER //

DROP PROCEDURE IF EXISTS proc_Manifest_AddOrder //
-- Adds or updates an order of a manifest date. MyError_1: empty order.
CREATE PROCEDURE proc_Manifest_AddOrder(IN p_date DATE, IN p_order VARCHAR(64), IN p_type VARCHAR(64),
                                        IN p_colours TEXT, IN p_status VARCHAR(32))
    MODIFIES SQL DATA
BEGIN
    DECLARE v_order VARCHAR(64) DEFAULT TRIM(p_order);
    DECLARE v_status VARCHAR(32) DEFAULT UPPER(REPLACE(TRIM(COALESCE(p_status, '')), ' ', '_'));
    IF v_order IS NULL OR v_order = '' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
    END IF;
    IF p_date IS NOT NULL THEN
        INSERT IGNORE INTO manifests (manifest) VALUES (p_date);
    END IF;
    INSERT INTO orders (manifest, `order`, type, minix_colours, status, removed)
        VALUES (p_date, v_order, TRIM(COALESCE(p_type, '')), TRIM(COALESCE(p_colours, '')),
                IF(v_status = '', 'PLANNED', v_status), 0)
        ON DUPLICATE KEY UPDATE
            type = VALUES(type),
            minix_colours = VALUES(minix_colours),
            status = IF(v_status = '', status, v_status),
            removed = 0,
            updated_at = UTC_TIMESTAMP();
END //

DELIMITER ;
